#include "core/formula/function_kernels.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/common/cpu_versions.h"

namespace strikeout {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double carry(double x) {
    return x - x;
}

}  // namespace

double digitSum(double x) {
    auto whole = static_cast<std::uint64_t>(std::trunc(std::fabs(x)));
    std::uint64_t sum = 0;
    while (whole != 0) {
        sum += whole % 10;
        whole /= 10;
    }
    return static_cast<double>(sum);
}

STRIKEOUT_COLUMN_KERNEL(digitSumColumn) {
    (void)b;
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = std::fabs(a[i]) < kDigitsLimit ? digitSum(a[i]) : kNaN;
    }
}

// fmod of a whole number below 2^53 by 10 or 100 is exact.
STRIKEOUT_CLONES_AVX2 STRIKEOUT_COLUMN_KERNEL(lastDigitColumn) {
    (void)b;
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        const double whole = std::trunc(std::fabs(a[i]));
        r[i] = whole < kDigitsLimit ? std::fmod(whole, 10.0) : kNaN;
    }
}

STRIKEOUT_CLONES_AVX2 STRIKEOUT_COLUMN_KERNEL(tensDigitColumn) {
    (void)b;
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        const double whole = std::trunc(std::fabs(a[i]));
        r[i] = whole < kDigitsLimit ? std::trunc(std::fmod(whole, 100.0) / 10.0) : kNaN;
    }
}

STRIKEOUT_CLONES_AVX2 STRIKEOUT_COLUMN_KERNEL(maxColumn) {
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = (a[i] > b[i] ? a[i] : b[i]) + (carry(a[i]) + carry(b[i]));
    }
}

STRIKEOUT_CLONES_AVX2 STRIKEOUT_COLUMN_KERNEL(minColumn) {
    (void)c;
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = (a[i] < b[i] ? a[i] : b[i]) + (carry(a[i]) + carry(b[i]));
    }
}

}  // namespace strikeout
