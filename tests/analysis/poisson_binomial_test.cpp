// The tails of records whose calls have their own chances, against every outcome counted one
// by one for small records and against the equal-chance tails.

#include "core/analysis/poisson_binomial.h"

#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/significance.h"

namespace strikeout {
namespace {

struct Enumerated {
    std::vector<double> rightCount;      // P(X = k)
    std::vector<double> longestAtLeast;  // P(longest run ≥ L)
};

// Every outcome of the trials, weighed by its chance.
Enumerated enumerate(const std::vector<double>& chances) {
    const std::size_t n = chances.size();
    Enumerated e{std::vector<double>(n + 1), std::vector<double>(n + 2)};
    for (unsigned outcome = 0; outcome < (1u << n); ++outcome) {
        double weight = 1;
        int right = 0;
        int run = 0;
        int longest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const bool success = (outcome >> i) & 1u;
            weight *= success ? chances[i] : 1 - chances[i];
            right += success ? 1 : 0;
            run = success ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        e.rightCount[static_cast<std::size_t>(right)] += weight;
        for (int length = 0; length <= longest; ++length) {
            e.longestAtLeast[static_cast<std::size_t>(length)] += weight;
        }
    }
    return e;
}

TEST(PoissonBinomial, TailsEqualEveryOutcomeCounted) {
    std::mt19937 random(7);
    // Red tail kills (three or four reds named), blue tails, picks, and a third chance.
    const double kinds[] = {0.5535, 0.4933, 14.0 / 16, 15.0 / 16, 6.0 / 33, 0.3};
    for (int trial = 0; trial < 40; ++trial) {
        const std::size_t n = 1 + random() % 12;
        const int distinct = 1 + static_cast<int>(random() % 3);
        std::vector<double> chances;
        for (std::size_t i = 0; i < n; ++i) {
            chances.push_back(
                kinds[(random() % static_cast<unsigned>(distinct)) + 2 * (trial % 2)]);
        }
        std::vector<ChanceGroup> groups;
        for (double chance : chances) {
            groups.push_back({chance, 1});
        }
        const Enumerated e = enumerate(chances);
        for (std::size_t k = 0; k <= n + 1; ++k) {
            double expected = 0;
            for (std::size_t j = k; j <= n; ++j) {
                expected += e.rightCount[j];
            }
            EXPECT_NEAR(poissonBinomialUpperTail(groups, static_cast<long long>(k)), expected,
                        1e-12 * std::max(1.0, expected))
                << "n " << n << " k " << k;
            EXPECT_NEAR(longestRunTailOf(chances, static_cast<long long>(k)), e.longestAtLeast[k],
                        1e-12)
                << "n " << n << " length " << k;
        }
    }
}

TEST(PoissonBinomial, EqualChancesGiveTheBinomialTails) {
    const ChanceGroup split[] = {{27.0 / 33, 2000}, {27.0 / 33, 1496}};
    const std::vector<double> chances(3496, 15.0 / 16);
    for (long long k : {0LL, 2800LL, 2861LL, 2900LL, 3000LL, 3496LL, 3497LL}) {
        EXPECT_EQ(poissonBinomialUpperTail(split, k), binomialUpperTail(3496, k, 27.0 / 33));
    }
    for (long long length : {1LL, 40LL, 60LL, 100LL}) {
        const double expected = longestRunTail(3496, length, 15.0 / 16);
        EXPECT_NEAR(longestRunTailOf(chances, length), expected, 1e-9 * expected) << length;
    }
}

TEST(PoissonBinomial, CertainAndImpossibleCallsAndFarTails) {
    const ChanceGroup sure[] = {{1.0, 3}, {0.0, 5}, {0.5, 2}};
    EXPECT_DOUBLE_EQ(poissonBinomialUpperTail(sure, 3), 1.0);
    EXPECT_DOUBLE_EQ(poissonBinomialUpperTail(sure, 4), 0.75);
    EXPECT_DOUBLE_EQ(poissonBinomialUpperTail(sure, 5), 0.25);
    EXPECT_EQ(poissonBinomialUpperTail(sure, 6), 0.0);
    // A record far beyond chance keeps a tiny but positive tail, below its equal-chance bounds.
    const ChanceGroup tails[] = {{0.5535, 1700}, {0.4933, 1796}};
    const double far = poissonBinomialUpperTail(tails, 2600);
    EXPECT_GT(far, 0.0);
    EXPECT_LT(far, binomialUpperTail(3496, 2600, 0.5535));
    EXPECT_GT(far, binomialUpperTail(3496, 2600, 0.4933));
}

}  // namespace
}  // namespace strikeout
