#include "core/formula/column_kernels.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/common/cpu_versions.h"

namespace strikeout {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this, a quotient of whole numbers cut toward zero is exact in doubles.
constexpr double kSmallWhole = 67108864.0;  // 2^26

// x - x is 0 for a number and NaN for a failure; adding it keeps a failure visible through
// steps (comparisons, sgn, atn, x / inf ...) that would otherwise turn it into a number.
inline double carry(double x) {
    return x - x;
}

}  // namespace

// Every kernel is built for plain x86-64 and for AVX2, where GCC vectorises the
// compare-and-select code; the loader picks one for the running CPU.

#define ELEMENTWISE(name, expression)                       \
    STRIKEOUT_CLONES_AVX512 STRIKEOUT_COLUMN_KERNEL(name) { \
        (void)a;                                            \
        (void)b;                                            \
        (void)c;                                            \
        for (std::size_t i = 0; i < n; ++i) {               \
            r[i] = (expression);                            \
        }                                                   \
    }

ELEMENTWISE(negateColumn, -a[i])
ELEMENTWISE(multiplyColumn, a[i] * b[i])
ELEMENTWISE(divideColumn, a[i] / b[i] + carry(b[i]))
ELEMENTWISE(addColumn, a[i] + b[i])
ELEMENTWISE(subtractColumn, a[i] - b[i])
ELEMENTWISE(equalColumn, (a[i] == b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(notEqualColumn, (a[i] != b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(lessColumn, (a[i] < b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(greaterColumn, (a[i] > b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(lessEqualColumn, (a[i] <= b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(greaterEqualColumn, (a[i] >= b[i] ? -1.0 : 0.0) + (carry(a[i]) + carry(b[i])))
ELEMENTWISE(absColumn, std::fabs(a[i]))
ELEMENTWISE(intColumn, std::floor(a[i]))
ELEMENTWISE(fixColumn, std::trunc(a[i]))
ELEMENTWISE(sgnColumn, (a[i] > 0 ? 1.0 : (a[i] < 0 ? -1.0 : 0.0)) + carry(a[i]))
ELEMENTWISE(sqrColumn, a[i] < 0 ? kNaN : std::sqrt(a[i]))
ELEMENTWISE(expColumn, std::exp(a[i]) + carry(a[i]))
ELEMENTWISE(logColumn, a[i] <= 0 ? kNaN : std::log(a[i]))
ELEMENTWISE(sinColumn, std::sin(a[i]))
ELEMENTWISE(cosColumn, std::cos(a[i]))
ELEMENTWISE(tanColumn, std::tan(a[i]))
ELEMENTWISE(atnColumn, std::atan(a[i]) + carry(a[i]))
ELEMENTWISE(roundColumn, std::nearbyint(a[i]))
ELEMENTWISE(iifColumn, (a[i] != 0 ? b[i] : c[i]) + carry(a[i]))
ELEMENTWISE(notColumn,
            std::fabs(std::nearbyint(a[i])) < kWholeLimit ? -std::nearbyint(a[i]) - 1 : kNaN)

STRIKEOUT_CLONES_AVX512 STRIKEOUT_COLUMN_KERNEL(powerColumn) {
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = std::pow(a[i], b[i]) + (carry(a[i]) + carry(b[i]));
    }
}

// \ and mod: operands rounded half to even, quotient cut toward zero, remainder with the sign
// of the left operand. Small operands (the usual case) take the vector path; the rare large
// ones are redone exactly with fmod.
template <bool kRemainder>
inline void wholeDivision(double* r, const double* a, const double* b, std::size_t n) {
    // The usual column: whole operands below 2^23 and no zero divisor. There the quotient of
    // singles, cut toward zero, is the exact one (its rounding error stays below the distance
    // 1 / |y| to the next whole number), and single division is several times faster. Any
    // other operand sends the whole column down the double path below.
    unsigned outside = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::nearbyint(a[i]);
        const double y = std::nearbyint(b[i]);
        outside |= static_cast<unsigned>(!(std::fabs(x) < kSingleWhole) |
                                         !(std::fabs(y) < kSingleWhole) | (y == 0));
        const float q = std::trunc(static_cast<float>(x) / static_cast<float>(y));
        r[i] = kRemainder ? x - static_cast<double>(q) * y : static_cast<double>(q);
    }
    if (outside == 0) {
        return;
    }
    unsigned large = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::nearbyint(a[i]);
        const double y = std::nearbyint(b[i]);
        const double q = std::trunc(x / y);
        const double v = kRemainder ? x - q * y : q;
        const bool bad = !(std::fabs(x) < kWholeLimit) | !(std::fabs(y) < kWholeLimit) | (y == 0);
        large |=
            static_cast<unsigned>(!(std::fabs(x) < kSmallWhole) | !(std::fabs(y) < kSmallWhole));
        r[i] = bad ? kNaN : v;
    }
    if (large == 0) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::nearbyint(a[i]);
        const double y = std::nearbyint(b[i]);
        if (std::isnan(r[i]) || (std::fabs(x) < kSmallWhole && std::fabs(y) < kSmallWhole)) {
            continue;
        }
        const double m = std::fmod(x, y);
        r[i] = kRemainder ? m : (x - m) / y;
    }
}

STRIKEOUT_CLONES_AVX512 STRIKEOUT_COLUMN_KERNEL(integerDivideColumn) {
    (void)c;
    wholeDivision<false>(r, a, b, n);
}

STRIKEOUT_CLONES_AVX512 STRIKEOUT_COLUMN_KERNEL(moduloColumn) {
    (void)c;
    wholeDivision<true>(r, a, b, n);
}

template <class Combine>
inline void bitwise(double* r, const double* a, const double* b, std::size_t n, Combine combine) {
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::nearbyint(a[i]);
        const double y = std::nearbyint(b[i]);
        if (!(std::fabs(x) < kWholeLimit) || !(std::fabs(y) < kWholeLimit)) {
            r[i] = kNaN;
            continue;
        }
        r[i] = static_cast<double>(
            combine(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)));
    }
}

STRIKEOUT_COLUMN_KERNEL(andColumn) {
    (void)c;
    bitwise(r, a, b, n, [](std::int64_t x, std::int64_t y) { return x & y; });
}

STRIKEOUT_COLUMN_KERNEL(orColumn) {
    (void)c;
    bitwise(r, a, b, n, [](std::int64_t x, std::int64_t y) { return x | y; });
}

STRIKEOUT_COLUMN_KERNEL(roundDigitsColumn) {
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        const double digits = std::nearbyint(b[i]);
        r[i] = digits >= 0 && digits <= 15 ? roundToDigits(a[i], static_cast<int>(digits)) : kNaN;
    }
}

STRIKEOUT_CLONES_AVX512 bool absoluteValues(double* out, const double* v, std::size_t n) {
    unsigned bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = std::fabs(v[i]);
        bad |= static_cast<unsigned>(!(x <= DBL_MAX));
        out[i] = x;
    }
    return bad == 0;
}

}  // namespace strikeout
