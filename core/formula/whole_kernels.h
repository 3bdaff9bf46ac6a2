#pragma once
// Column steps on 32-bit whole numbers, for a formula whose every value is known to stay a
// whole number within ±(2^31 - 1) on every draw (see whole_run.cpp). On such values each step
// gives exactly what its double form in column_kernels.h gives, sixteen draws to an
// instruction where the CPU has them.

#include <cstddef>
#include <cstdint>

#include "core/common/game_rules.h"

namespace strikeout {

// r[i] = op(a[i], b[i], c[i]); false only from \ and mod, when some b[i] is 0 (the formula
// fails there, and the double form finds where and why).
using WholeKernel = bool (*)(std::int32_t* r, const std::int32_t* a, const std::int32_t* b,
                             const std::int32_t* c, std::size_t n);

#define STRIKEOUT_WHOLE_KERNEL(name)                                         \
    bool name(std::int32_t* r, const std::int32_t* a, const std::int32_t* b, \
              const std::int32_t* c, std::size_t n)

STRIKEOUT_WHOLE_KERNEL(wholeCopy);
STRIKEOUT_WHOLE_KERNEL(wholeNegate);
STRIKEOUT_WHOLE_KERNEL(wholeAdd);
STRIKEOUT_WHOLE_KERNEL(wholeSubtract);
STRIKEOUT_WHOLE_KERNEL(wholeMultiply);
STRIKEOUT_WHOLE_KERNEL(wholeAbs);
STRIKEOUT_WHOLE_KERNEL(wholeSign);
STRIKEOUT_WHOLE_KERNEL(wholeMax);
STRIKEOUT_WHOLE_KERNEL(wholeMin);
STRIKEOUT_WHOLE_KERNEL(wholeChoose);
STRIKEOUT_WHOLE_KERNEL(wholeEqual);
STRIKEOUT_WHOLE_KERNEL(wholeNotEqual);
STRIKEOUT_WHOLE_KERNEL(wholeLess);
STRIKEOUT_WHOLE_KERNEL(wholeGreater);
STRIKEOUT_WHOLE_KERNEL(wholeLessEqual);
STRIKEOUT_WHOLE_KERNEL(wholeGreaterEqual);
// \ and mod: both operands within ±(2^23 - 1), where the quotient of singles cut toward zero
// is the exact one.
STRIKEOUT_WHOLE_KERNEL(wholeIntegerDivide);
STRIKEOUT_WHOLE_KERNEL(wholeModulo);

// r[0, n) = value.
void wholeFill(std::int32_t* r, std::int32_t value, std::size_t n);

// The calls of whole values in the game: red[i] = |v[i]| mod its front numbers (33) and
// blue[i] = |v[i]| mod its back numbers (16), 0 read as the top (the fold of a whole number,
// which needs no allowance).
void wholeCalls(const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
                const Game& game = kShuangseqiu);
// The tail calls of whole values: tails[i] = |v[i]| mod 10.
void wholeTails(const std::int32_t* v, std::size_t n, std::uint8_t* tails);
// wholeCalls for values within ±(2^15 - 1), by a multiplication in place of a division.
void wholeCallsSmall(const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
                     const Game& game = kShuangseqiu);

}  // namespace strikeout
