#pragma once
// The column form of each operation (see operation.h): r[i] = op(a[i], b[i], c[i]). A draw on
// which the step fails, or whose operand failed already, gets NaN. Built for several CPU
// targets and chosen at run time.

#include <cmath>
#include <cstddef>

#include "core/formula/operation_list.h"

namespace strikeout {

// The whole-number operators (\, mod, not, and, or) take operands below 2^53, where a double
// holds every whole number exactly; at and beyond it an operand fails the draw.
inline constexpr double kWholeLimit = 9007199254740992.0;  // 2^53
// Below this, whole numbers and the quotient of two of them cut toward zero are exact in singles.
inline constexpr double kSingleWhole = 8388608.0;  // 2^23

// round(x, digits) for 0 <= digits <= 15; values beyond 2^52 hold no fraction to round.
inline double roundToDigits(double x, int digits) {
    static constexpr double kScale[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!(std::fabs(x) < 4503599627370496.0)) {
        return x;
    }
    const double scale = kScale[digits];
    return std::nearbyint(x * scale) / scale;
}

#define STRIKEOUT_COLUMN_KERNEL(name) \
    void name(double* r, const double* a, const double* b, const double* c, std::size_t n)

// One kernel for each row of operation_list.h (the digit functions, max and min are defined in
// function_kernels.cpp).
#define STRIKEOUT_DECLARE_KERNEL(code, spelling, operands, syntax, scalar, kernel) \
    STRIKEOUT_COLUMN_KERNEL(kernel);
STRIKEOUT_OPERATIONS(STRIKEOUT_DECLARE_KERNEL)
#undef STRIKEOUT_DECLARE_KERNEL

// out[i] = |v[i]|; false when some value is not a finite number (the formula failed there).
bool absoluteValues(double* out, const double* v, std::size_t n);

}  // namespace strikeout
