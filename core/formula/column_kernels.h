#pragma once
// The column form of each operation (see operation.h): r[i] = op(a[i], b[i], c[i]). A draw on
// which the step fails, or whose operand failed already, gets NaN. Built for several CPU
// targets and chosen at run time.

#include <cmath>
#include <cstddef>

namespace strikeout {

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

STRIKEOUT_COLUMN_KERNEL(negateColumn);
STRIKEOUT_COLUMN_KERNEL(powerColumn);
STRIKEOUT_COLUMN_KERNEL(multiplyColumn);
STRIKEOUT_COLUMN_KERNEL(divideColumn);
STRIKEOUT_COLUMN_KERNEL(integerDivideColumn);
STRIKEOUT_COLUMN_KERNEL(moduloColumn);
STRIKEOUT_COLUMN_KERNEL(addColumn);
STRIKEOUT_COLUMN_KERNEL(subtractColumn);
STRIKEOUT_COLUMN_KERNEL(equalColumn);
STRIKEOUT_COLUMN_KERNEL(notEqualColumn);
STRIKEOUT_COLUMN_KERNEL(lessColumn);
STRIKEOUT_COLUMN_KERNEL(greaterColumn);
STRIKEOUT_COLUMN_KERNEL(lessEqualColumn);
STRIKEOUT_COLUMN_KERNEL(greaterEqualColumn);
STRIKEOUT_COLUMN_KERNEL(notColumn);
STRIKEOUT_COLUMN_KERNEL(andColumn);
STRIKEOUT_COLUMN_KERNEL(orColumn);
STRIKEOUT_COLUMN_KERNEL(absColumn);
STRIKEOUT_COLUMN_KERNEL(intColumn);
STRIKEOUT_COLUMN_KERNEL(fixColumn);
STRIKEOUT_COLUMN_KERNEL(sgnColumn);
STRIKEOUT_COLUMN_KERNEL(sqrColumn);
STRIKEOUT_COLUMN_KERNEL(expColumn);
STRIKEOUT_COLUMN_KERNEL(logColumn);
STRIKEOUT_COLUMN_KERNEL(sinColumn);
STRIKEOUT_COLUMN_KERNEL(cosColumn);
STRIKEOUT_COLUMN_KERNEL(tanColumn);
STRIKEOUT_COLUMN_KERNEL(atnColumn);
STRIKEOUT_COLUMN_KERNEL(roundColumn);
STRIKEOUT_COLUMN_KERNEL(roundDigitsColumn);
STRIKEOUT_COLUMN_KERNEL(iifColumn);

// out[i] = |v[i]|; false when some value is not a finite number (the formula failed there).
bool absoluteValues(double* out, const double* v, std::size_t n);

}  // namespace strikeout
