#pragma once
// The red and blue calls of a whole column of formula values at once, for the back-test and
// the search: the whole part (with its allowance) is taken once and reduced modulo the least
// common multiple of the game's front and back numbers (528 for 33 and 16), and both calls
// come from that remainder.

#include <cstddef>
#include <cstdint>

#include "core/common/game_rules.h"

namespace strikeout {

// values are |formula| (finite, not negative); red[i] in 1..33, blue[i] in 1..16 (the game's
// front and back numbers).
void foldCalls(const double* values, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
               const Game& game = kShuangseqiu);

// The tail calls of the same column: tails[i] = wholePartTail(values[i]), 0..9.
void foldTails(const double* values, std::size_t n, std::uint8_t* tails);

}  // namespace strikeout
