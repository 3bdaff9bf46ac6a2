// The whole part of a value and the folds that turn it into a call, one value at a time and a
// whole column at once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/common/cpu_versions.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/whole_kernels.h"

namespace strikeout {
namespace {

// A fraction above this counts as the next whole number (the database's real values carry
// tiny errors: 6.9999999999995 is meant as 7).
constexpr double kAllowance = 0.999999999999;
// The whole part modulo a game's fold period (the least common multiple of its front and back
// numbers: 528 for 33 and 16, 420 for 35 and 12) gives both of its calls.
constexpr std::int64_t lcm(std::int64_t a, std::int64_t b) {
    std::int64_t x = a;
    std::int64_t y = b;
    while (y != 0) {
        const std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return a / x * b;
}
constexpr std::int64_t foldPeriod(const Game& game) {
    return lcm(game.reds, game.blues);
}
// A multiple of every game's fold period.
constexpr std::int64_t kEveryPeriod = [] {
    std::int64_t period = 1;
    for (const Game* game : kGames) {
        period = lcm(period, foldPeriod(*game));
    }
    return period;
}();
static_assert(foldPeriod(kShuangseqiu) == 528 && kEveryPeriod % 420 == 0);
// Below this the column fold's quotients are exact; larger values take the fmod path.
constexpr double kQuickWhole = 1099511627776.0;  // 2^40
constexpr std::size_t kChunk = 512;

double wholeWithAllowance(double value) {
    double whole = std::floor(value);
    if (value - whole > kAllowance) {
        whole += 1;
    }
    return whole;
}

std::int64_t toInteger(double whole) {
    // Beyond 2^62 only the remainder modulo a game's fold period matters to the folds, so it is
    // kept on a base that is a multiple of every game's.
    constexpr std::int64_t kLimit = std::int64_t{1} << 62;
    constexpr std::int64_t kBase = kLimit - kLimit % kEveryPeriod;
    if (!(whole < static_cast<double>(kLimit))) {
        return kBase +
               static_cast<std::int64_t>(std::fmod(whole, static_cast<double>(kEveryPeriod)));
    }
    return static_cast<std::int64_t>(whole);
}

}  // namespace

std::int64_t wholePartWithAllowance(double value) {
    return toInteger(wholeWithAllowance(value));
}

std::int64_t wholePartCut(double value) {
    return toInteger(std::floor(value));
}

int foldNumber(std::int64_t n, int top) {
    if (n > top) {
        n %= top;
    }
    return n == 0 ? top : static_cast<int>(n);
}

int redFold(std::int64_t n) {
    return foldNumber(n, kShuangseqiu.reds);
}

int blueFold(std::int64_t n) {
    return foldNumber(n, kShuangseqiu.blues);
}

namespace {

// whole part (with the allowance) modulo `period` for each value; true when some value was too
// large for this quick form and must be folded again exactly.
STRIKEOUT_CLONES_AVX512_NOINLINE bool wholeRemainders(const double* values, std::size_t n,
                                                      double period, std::int32_t* remainders) {
    const double reciprocal = 1.0 / period;
    unsigned large = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double whole = std::floor(values[i]);
        whole += values[i] - whole > kAllowance ? 1.0 : 0.0;
        // A value too large for this quick form is folded here as 0 (so no conversion below
        // leaves the range of int32) and folded again exactly by the caller.
        const bool tooLarge = !(whole < kQuickWhole);
        large |= static_cast<unsigned>(tooLarge);
        whole = tooLarge ? 0.0 : whole;
        // A product, not a quotient: (whole + 0.5) / period stays at least 0.5 / period away
        // from a whole number, far more than the product's rounding below 2^40.
        const double m = whole - std::floor((whole + 0.5) * reciprocal) * period;
        remainders[i] = static_cast<std::int32_t>(m);
    }
    return large != 0;
}

// The tail digit (whole part with the allowance, modulo 10) of each value; true when some value
// was too large for this quick form and must be taken again exactly.
STRIKEOUT_CLONES_AVX512_NOINLINE bool wholeTails(const double* values, std::size_t n,
                                                 std::uint8_t* tails) {
    unsigned large = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double whole = std::floor(values[i]);
        whole += values[i] - whole > kAllowance ? 1.0 : 0.0;
        const bool tooLarge = !(whole < kQuickWhole);
        large |= static_cast<unsigned>(tooLarge);
        whole = tooLarge ? 0.0 : whole;
        // (whole + 0.5) / 10 stays 0.05 away from a whole number, far more than the rounding.
        const double m = whole - std::floor((whole + 0.5) * 0.1) * 10.0;
        tails[i] = static_cast<std::uint8_t>(m);
    }
    return large != 0;
}

}  // namespace

int wholePartTail(double value) {
    return static_cast<int>(std::fmod(wholeWithAllowance(value), 10.0));
}

void foldTails(const double* values, std::size_t n, std::uint8_t* tails) {
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t count = std::min(kChunk, n - start);
        if (!wholeTails(values + start, count, tails + start)) {
            continue;
        }
        for (std::size_t i = start; i < start + count; ++i) {
            if (!(wholeWithAllowance(values[i]) < kQuickWhole)) {
                tails[i] = static_cast<std::uint8_t>(wholePartTail(values[i]));
            }
        }
    }
}

void foldCalls(const double* values, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
               const Game& game) {
    const auto period = static_cast<double>(foldPeriod(game));
    std::int32_t remainders[kChunk];
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t count = std::min(kChunk, n - start);
        const double* v = values + start;
        const bool large = wholeRemainders(v, count, period, remainders);
        wholeCallsSmall(remainders, count, red + start, blue + start, game);  // below the period
        if (!large) {
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const double whole = wholeWithAllowance(v[i]);
            if (whole < kQuickWhole) {
                continue;
            }
            const auto m = static_cast<int>(std::fmod(whole, period));
            red[start + i] = static_cast<std::uint8_t>(foldNumber(m, game.reds));
            blue[start + i] = static_cast<std::uint8_t>(foldNumber(m, game.blues));
        }
    }
}

}  // namespace strikeout
