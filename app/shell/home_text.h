#pragma once
// The home page's HTML, from what the database holds.

#include <QString>
#include <optional>

#include "core/common/game_rules.h"
#include "core/db/draw.h"

namespace strikeout {

struct HomeFacts {
    bool databaseOpen = false;
    QString databasePath;
    std::optional<Draw> newest;
    long long draws = 0;
    long long formulas = 0;
    // The game of the open database (the one chosen from the 游戏 menu while none is open).
    const Game* game = &kShuangseqiu;
};

// The heading names the game; the guide and the formula words are the game's.
QString homeHtml(const HomeFacts& facts);

// The name of the place in the home page where the guide to the pages begins.
inline constexpr char kGuideAnchor[] = "guide";

}  // namespace strikeout
