#include "core/mining/whole_columns.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/common/cpu_versions.h"
#include "core/formula/column_kernels.h"

namespace strikeout {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Below this the quotient of doubles cut toward zero is the exact one: to round up to the next
// whole number N, x / y would have to lie within half a unit in the last place of N, while it
// lies at least 1 / |y| below N, and N · |y| <= |x| + |y| stays below 2^53.
constexpr double kExactSum = 4503599627370496.0;  // 2^52
// Below this a whole number's quotient by a divisor below 2^26 is found by its reciprocal.
constexpr double kQuickWhole = 2251799813685248.0;  // 2^51
// A constant divisor below this is divided by its reciprocal.
constexpr double kReciprocalDivisor = 67108864.0;  // 2^26

template <WholeOperation kOperation>
[[gnu::always_inline]] inline double apply(double x, double y) {
    if constexpr (kOperation == WholeOperation::Add) {
        return x + y;
    } else if constexpr (kOperation == WholeOperation::Subtract) {
        return x - y;
    } else {
        return x * y;
    }
}

template <bool kAbsolute>
[[gnu::always_inline]] inline double finish(double v) {
    return kAbsolute ? std::fabs(v) : v;
}

// + - * with their operands as the form reads them.
template <WholeOperation kOperation, WholeForm kForm, bool kAbsolute>
[[gnu::always_inline]] inline void elementwise(double* r, const double* a, const double* b,
                                               double c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        double v = 0;
        if constexpr (kForm == WholeForm::Columns) {
            v = apply<kOperation>(a[i], b[i]);
        } else if constexpr (kForm == WholeForm::ConstantRight) {
            v = apply<kOperation>(a[i], c);
        } else {
            v = apply<kOperation>(c, a[i]);
        }
        r[i] = finish<kAbsolute>(v);
    }
}

// \ and mod of whole numbers: the quotient cut toward zero, the remainder x - q · y with the
// sign of x. A zero divisor or an operand of 2^53 or more fails the draw (NaN), as does a failed
// operand. Small operands (the usual case) take single division; a column with other operands
// is redone in doubles, which are exact while |x| + |y| < 2^52; the rare larger ones by fmod.
template <bool kRemainder, WholeForm kForm, bool kAbsolute>
[[gnu::always_inline]] inline void divide(double* r, const double* a, const double* b, double c,
                                          std::size_t n) {
    auto left = [&](std::size_t i) { return kForm == WholeForm::ConstantLeft ? c : a[i]; };
    auto right = [&](std::size_t i) {
        if constexpr (kForm == WholeForm::Columns) {
            return b[i];
        } else if constexpr (kForm == WholeForm::ConstantRight) {
            return c;
        } else {
            return a[i];
        }
    };
    // The flags are as wide as the values, so that the vector loops need not narrow them.
    std::uint64_t outside = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = left(i);
        const double y = right(i);
        outside |= static_cast<std::uint64_t>(!(std::fabs(x) < kSingleWhole) |
                                              !(std::fabs(y) < kSingleWhole) | (y == 0));
        const float q = std::trunc(static_cast<float>(x) / static_cast<float>(y));
        r[i] =
            finish<kAbsolute>(kRemainder ? x - static_cast<double>(q) * y : static_cast<double>(q));
    }
    if (outside == 0) {
        return;
    }
    std::uint64_t large = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = left(i);
        const double y = right(i);
        const double q = std::trunc(x / y);
        const double v = kRemainder ? x - q * y : q;
        const bool bad = !(std::fabs(x) < kWholeLimit) | !(std::fabs(y) < kWholeLimit) | (y == 0);
        large |= static_cast<std::uint64_t>(!(std::fabs(x) + std::fabs(y) < kExactSum));
        r[i] = bad ? kNaN : finish<kAbsolute>(v);
    }
    if (large == 0) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double x = left(i);
        const double y = right(i);
        if (std::isnan(r[i]) || std::fabs(x) + std::fabs(y) < kExactSum) {
            continue;
        }
        const double m = std::fmod(x, y);
        r[i] = finish<kAbsolute>(kRemainder ? m : (x - m) / y);
    }
}

// \ and mod by a constant divisor 0 < c < 2^26, by its reciprocal: for |x| < 2^51 the quotient
// of |x| + 1/2, whose fraction lies at least 1 / (2c) from a whole number, is cut to the exact
// whole quotient even with the product's rounding.
template <bool kRemainder, bool kAbsolute>
[[gnu::always_inline]] inline void divideByConstant(double* r, const double* a, double c,
                                                    std::size_t n) {
    const double reciprocal = 1.0 / c;
    std::uint64_t large = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i];
        const double magnitude = std::fabs(x);
        const bool small = magnitude < kQuickWhole;  // false for NaN
        large |= static_cast<std::uint64_t>(!small);
        const double m = small ? magnitude : 0.0;
        const double quotient = std::copysign(std::floor((m + 0.5) * reciprocal), x);
        r[i] = finish<kAbsolute>(kRemainder ? x - quotient * c : quotient);
    }
    if (large == 0) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i];
        if (std::fabs(x) < kQuickWhole) {
            continue;
        }
        if (!(std::fabs(x) < kWholeLimit)) {
            r[i] = kNaN;
            continue;
        }
        const double m = std::fmod(x, c);
        r[i] = finish<kAbsolute>(kRemainder ? m : (x - m) / c);
    }
}

template <bool kRemainder, bool kAbsolute>
[[gnu::always_inline]] inline void divideRight(double* r, const double* a, double c,
                                               std::size_t n) {
    if (c > 0 && c < kReciprocalDivisor && std::floor(c) == c) {
        divideByConstant<kRemainder, kAbsolute>(r, a, c, n);
    } else {
        divide<kRemainder, WholeForm::ConstantRight, kAbsolute>(r, a, nullptr, c, n);
    }
}

#define STRIKEOUT_WHOLE_KERNEL(name, body)                                                   \
    STRIKEOUT_CLONES_AVX512 void name(double* r, const double* a, const double* b, double c, \
                                      std::size_t n) {                                       \
        (void)b;                                                                             \
        (void)c;                                                                             \
        body;                                                                                \
    }

#define STRIKEOUT_ELEMENTWISE_KERNELS(op, name)                                               \
    STRIKEOUT_WHOLE_KERNEL(name##Columns,                                                     \
                           (elementwise<op, WholeForm::Columns, false>(r, a, b, c, n)))       \
    STRIKEOUT_WHOLE_KERNEL(name##ColumnsAbs,                                                  \
                           (elementwise<op, WholeForm::Columns, true>(r, a, b, c, n)))        \
    STRIKEOUT_WHOLE_KERNEL(name##Right,                                                       \
                           (elementwise<op, WholeForm::ConstantRight, false>(r, a, b, c, n))) \
    STRIKEOUT_WHOLE_KERNEL(name##RightAbs,                                                    \
                           (elementwise<op, WholeForm::ConstantRight, true>(r, a, b, c, n)))  \
    STRIKEOUT_WHOLE_KERNEL(name##Left,                                                        \
                           (elementwise<op, WholeForm::ConstantLeft, false>(r, a, b, c, n)))  \
    STRIKEOUT_WHOLE_KERNEL(name##LeftAbs,                                                     \
                           (elementwise<op, WholeForm::ConstantLeft, true>(r, a, b, c, n)))

STRIKEOUT_ELEMENTWISE_KERNELS(WholeOperation::Add, add)
STRIKEOUT_ELEMENTWISE_KERNELS(WholeOperation::Subtract, subtract)
STRIKEOUT_ELEMENTWISE_KERNELS(WholeOperation::Multiply, multiply)

#define STRIKEOUT_DIVISION_KERNELS(remainder, name)                                            \
    STRIKEOUT_WHOLE_KERNEL(name##Columns,                                                      \
                           (divide<remainder, WholeForm::Columns, false>(r, a, b, c, n)))      \
    STRIKEOUT_WHOLE_KERNEL(name##ColumnsAbs,                                                   \
                           (divide<remainder, WholeForm::Columns, true>(r, a, b, c, n)))       \
    STRIKEOUT_WHOLE_KERNEL(name##Right, (divideRight<remainder, false>(r, a, c, n)))           \
    STRIKEOUT_WHOLE_KERNEL(name##RightAbs, (divideRight<remainder, true>(r, a, c, n)))         \
    STRIKEOUT_WHOLE_KERNEL(name##Left,                                                         \
                           (divide<remainder, WholeForm::ConstantLeft, false>(r, a, b, c, n))) \
    STRIKEOUT_WHOLE_KERNEL(name##LeftAbs,                                                      \
                           (divide<remainder, WholeForm::ConstantLeft, true>(r, a, b, c, n)))

STRIKEOUT_DIVISION_KERNELS(false, integerDivide)
STRIKEOUT_DIVISION_KERNELS(true, modulo)

#undef STRIKEOUT_DIVISION_KERNELS
#undef STRIKEOUT_ELEMENTWISE_KERNELS
#undef STRIKEOUT_WHOLE_KERNEL

// The calls of n values. Below 2^51 the remainder by the reciprocal: the quotient of |v| - 1/2
// (numbers: a remainder of 0 calls `top`) or |v| + 1/2 (digits) lies at least 1 / (2 top) from a
// whole number, so the rounded product is cut to the exact quotient. Larger values by fmod.
template <bool kNoCall, bool kZeroCallsZero>
[[gnu::always_inline]] inline bool callsOf(const double* values, std::size_t n,
                                           const std::uint8_t* noCall, double top,
                                           std::uint8_t* calls) {
    const double reciprocal = 1.0 / top;
    const double half = kZeroCallsZero ? 0.5 : -0.5;
    // The largest magnitude by its bits, a whole number below 2^63 (the sign is clear): a value
    // that is not a number or is infinite has larger bits than every finite one.
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double x = std::fabs(values[i]);
        if constexpr (kNoCall) {
            x = noCall[i] != 0 ? 0.0 : x;
        }
        const auto bits = std::bit_cast<std::int64_t>(x);
        largest = largest > bits ? largest : bits;
        const double m = x < kQuickWhole ? x : 0.0;
        const double rest = m - std::floor((m + half) * reciprocal) * top;
        calls[i] = static_cast<std::uint8_t>(static_cast<int>(rest));
    }
    if (largest > std::bit_cast<std::int64_t>(DBL_MAX)) {
        return false;
    }
    if (largest >= std::bit_cast<std::int64_t>(kQuickWhole)) {
        for (std::size_t i = 0; i < n; ++i) {
            const double x = std::fabs(values[i]);
            if ((kNoCall && noCall[i] != 0) || x < kQuickWhole) {
                continue;
            }
            const double rest = std::fmod(x, top);
            calls[i] = static_cast<std::uint8_t>(
                static_cast<int>(!kZeroCallsZero && rest == 0 ? top : rest));
        }
    }
    return true;
}

STRIKEOUT_CLONES_AVX512 bool numberCalls(const double* values, std::size_t n, double top,
                                         std::uint8_t* calls) {
    return callsOf<false, false>(values, n, nullptr, top, calls);
}

STRIKEOUT_CLONES_AVX512 bool numberCallsWithGaps(const double* values, std::size_t n,
                                                 const std::uint8_t* noCall, double top,
                                                 std::uint8_t* calls) {
    return callsOf<true, false>(values, n, noCall, top, calls);
}

STRIKEOUT_CLONES_AVX512 bool digitCalls(const double* values, std::size_t n,
                                        const std::uint8_t* noCall, double top,
                                        std::uint8_t* calls) {
    return noCall != nullptr ? callsOf<true, true>(values, n, noCall, top, calls)
                             : callsOf<false, true>(values, n, nullptr, top, calls);
}

}  // namespace

WholeKernel wholeKernel(WholeOperation operation, WholeForm form, bool absolute) {
    // [operation][form][absolute]
    static constexpr WholeKernel kKernels[5][3][2] = {
        {{addColumns, addColumnsAbs}, {addRight, addRightAbs}, {addLeft, addLeftAbs}},
        {{subtractColumns, subtractColumnsAbs},
         {subtractRight, subtractRightAbs},
         {subtractLeft, subtractLeftAbs}},
        {{multiplyColumns, multiplyColumnsAbs},
         {multiplyRight, multiplyRightAbs},
         {multiplyLeft, multiplyLeftAbs}},
        {{integerDivideColumns, integerDivideColumnsAbs},
         {integerDivideRight, integerDivideRightAbs},
         {integerDivideLeft, integerDivideLeftAbs}},
        {{moduloColumns, moduloColumnsAbs},
         {moduloRight, moduloRightAbs},
         {moduloLeft, moduloLeftAbs}},
    };
    return kKernels[static_cast<int>(operation)][static_cast<int>(form)][absolute ? 1 : 0];
}

STRIKEOUT_CLONES_AVX512 void wholeAbsolute(double* r, const double* a, const double* b, double c,
                                           std::size_t n) {
    (void)b;
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = std::fabs(a[i]);
    }
}

STRIKEOUT_CLONES_V3_V4 std::size_t bitsSet(const std::uint64_t* bits, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t w = 0; w < (n + 63) / 64; ++w) {
        count += static_cast<std::size_t>(std::popcount(bits[w]));
    }
    return count;
}

bool wholeCalls(const double* values, std::size_t n, const std::uint8_t* noCall, int top,
                bool zeroCallsZero, std::uint8_t* calls) {
    const auto period = static_cast<double>(top);
    if (zeroCallsZero) {
        return digitCalls(values, n, noCall, period, calls);
    }
    return noCall != nullptr ? numberCallsWithGaps(values, n, noCall, period, calls)
                             : numberCalls(values, n, period, calls);
}

}  // namespace strikeout
