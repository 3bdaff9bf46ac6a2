#pragma once
// The window's words that name the open game, worked out without Qt: its title and the names
// and tooltips of the two ball pages' tabs. The first game's words are the window's old ones.

#include <string>

#include "core/common/game_rules.h"

namespace strikeout {

// "Strikeout 双色球杀号公式": the window's title, the home page's heading and the About box's.
std::string programTitle(const Game& game);

// The tab of the front (red) page or the back (blue) page: "红球计算" / "前区计算".
std::string ballPageTitle(const Game& game, bool front);
// Its tooltip: "搜索公式，计算下一期要杀的红球".
std::string ballPageTip(const Game& game, bool front);

// The 游戏 menu's item for the game: its name.
std::string gameMenuText(const Game& game);

}  // namespace strikeout
