#pragma once
// The numbers a computed result leaves: every ball of the colour that none of its kills names.
// A result text is the red or blue page's ("5,12,尾3,胆7,"): a number kills that ball, a tail
// kill every ball ending in its digit, a residue or block kill every ball of its class; a pick and
// a class (单 双 大 小) name no ball to drop.

#include <optional>
#include <string_view>
#include <vector>

#include "core/calls/call_rule.h"

namespace strikeout {

// The balls of the colour a class kill's result names: "尾3" every ball ending in 3, "路3余2"
// every ball n with n mod 3 = 2, "段5-8" (or "段12", a run of one) the balls 5 to 8; none for
// any other result (a number, a pick, a blue class).
std::optional<std::vector<int>> ballsOfClassResult(Ball ball, std::string_view result,
                                                   const Game& game = kShuangseqiu);

// The balls are the game's numbers of the colour.
std::vector<int> numbersLeft(Ball ball, std::string_view resultText,
                             const Game& game = kShuangseqiu);

}  // namespace strikeout
