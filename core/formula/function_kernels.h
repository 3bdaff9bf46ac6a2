#pragma once
// The column form of the digit functions and of max and min (see column_kernels.h for the
// contract every kernel keeps), with their per-draw definitions beside them.

#include <cstddef>

#include "core/formula/column_kernels.h"

namespace strikeout {

// Digits are read from the whole part of |x|, which must stay below 2^53.
inline constexpr double kDigitsLimit = 9007199254740992.0;

// Their kernels (digitSumColumn, lastDigitColumn, tensDigitColumn, maxColumn, minColumn) are
// declared with the others in column_kernels.h.

// The sum of the decimal digits of the whole part of |x| (x below 2^53, not NaN).
double digitSum(double x);

}  // namespace strikeout
