#pragma once
// What the draw-record page shows of the selected draw's drawn order (出1..出6), worked out
// without Qt: "出球顺序：03 05 12 30 20 08", or "出球顺序：未知" for a draw read from a source
// that gives only the reds smallest first.

#include <array>
#include <optional>
#include <string>

#include "core/common/game_rules.h"

namespace strikeout {

// The game's front numbers only (大乐透: 出1..出5).
std::string drawnOrderLine(const std::optional<std::array<int, kMostRedsDrawn>>& drawnOrder,
                           const Game& game = kShuangseqiu);

// The line's tooltip: what the drawn order is and where an unknown one comes from.
std::string drawnOrderTip(const Game& game);

}  // namespace strikeout
