#pragma once
// The numbers a computed result leaves: every ball of the colour that none of its kills names.
// A result text is the red or blue page's ("5,12,尾3,胆7,"): a number kills that ball, a tail
// kill every ball ending in its digit; a pick and a class (单 双 大 小) name no ball to drop.

#include <string_view>
#include <vector>

#include "core/calls/call_rule.h"

namespace strikeout {

// The balls are the game's numbers of the colour.
std::vector<int> numbersLeft(Ball ball, std::string_view resultText,
                             const Game& game = kShuangseqiu);

}  // namespace strikeout
