#include "core/analysis/significance.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "bench/bench_support.h"
#include "core/analysis/chance_model.h"
#include "core/analysis/significance_report.h"
#include "core/prediction/search_criteria.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// Every sequence of n calls enumerated with its probability: the tails by brute force.
struct Enumerated {
    std::vector<double> atLeastRight;    // [k] = P(right calls >= k)
    std::vector<double> longestAtLeast;  // [L] = P(longest run of right calls >= L)
};

Enumerated enumerate(int n, double p) {
    Enumerated e{std::vector<double>(n + 2, 0), std::vector<double>(n + 2, 0)};
    for (unsigned bits = 0; bits < (1U << n); ++bits) {
        double probability = 1;
        int right = 0;
        int run = 0;
        int longest = 0;
        for (int i = 0; i < n; ++i) {
            const bool isRight = ((bits >> i) & 1U) != 0;
            probability *= isRight ? p : 1 - p;
            right += isRight ? 1 : 0;
            run = isRight ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        for (int k = 0; k <= right; ++k) {
            e.atLeastRight[k] += probability;
        }
        for (int l = 0; l <= longest; ++l) {
            e.longestAtLeast[l] += probability;
        }
    }
    return e;
}

TEST(SignificanceTest, TailsAgreeWithEnumerationOfEverySequence) {
    for (const double p : {27.0 / 33, 15.0 / 16, 0.5, 6.0 / 33, 1.0 / 16}) {
        for (int n = 0; n <= 14; ++n) {
            const Enumerated e = enumerate(n, p);
            for (int k = 0; k <= n + 1; ++k) {
                EXPECT_NEAR(binomialUpperTail(n, k, p), e.atLeastRight[k],
                            1e-12 * std::max(1e-300, e.atLeastRight[k]) + 1e-300)
                    << "n " << n << " k " << k << " p " << p;
                EXPECT_NEAR(longestRunTail(n, k, p), e.longestAtLeast[k],
                            1e-12 * e.longestAtLeast[k] + 1e-300)
                    << "n " << n << " L " << k << " p " << p;
            }
        }
    }
}

TEST(SignificanceTest, BinomialTailOfALongHistoryMatchesADirectSum) {
    // Every term of Binomial(3000, 27/33) summed in long double from its neighbours, the
    // smallest first.
    const int n = 3000;
    const long double p = 27.0L / 33;
    std::vector<long double> logTerms(n + 1);
    for (int i = 0; i <= n; ++i) {
        logTerms[i] = std::lgamma(static_cast<long double>(n) + 1) -
                      std::lgamma(static_cast<long double>(i) + 1) -
                      std::lgamma(static_cast<long double>(n - i) + 1) + i * std::log(p) +
                      (n - i) * std::log(1 - p);
    }
    for (const int k : {0, 2400, 2455, 2500, 2600, 2800, 3000}) {
        long double sum = 0;
        for (int i = n; i >= k; --i) {
            sum += std::exp(logTerms[i]);
        }
        EXPECT_NEAR(binomialUpperTail(n, k, static_cast<double>(p)), static_cast<double>(sum),
                    1e-9 * static_cast<double>(sum))
            << k;
    }
}

TEST(SignificanceTest, BenjaminiHochbergOnAHandTable) {
    struct Case {
        std::vector<double> p;
        std::vector<double> q;
    };
    const Case cases[] = {
        {{}, {}},
        {{0.3}, {0.3}},
        {{0.01, 0.04, 0.03, 0.005, 0.2}, {0.025, 0.05, 0.05, 0.025, 0.2}},
        {{0.01, 0.02, 0.03}, {0.03, 0.03, 0.03}},
        {{0.02, 0.5, 0.04, 0.3}, {0.08, 0.5, 0.08, 0.4}},
        {{0.9, 0.5, 0.5, 1.0}, {1.0, 1.0, 1.0, 1.0}},  // never above 1
    };
    for (const Case& c : cases) {
        const auto q = benjaminiHochberg(c.p);
        ASSERT_EQ(q.size(), c.q.size());
        for (std::size_t i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(q[i], c.q[i], 1e-15) << i;
        }
    }
}

TEST(SignificanceTest, ExpectedPassesByChance) {
    const double red = chanceOfRight(Ball::Red);
    EXPECT_DOUBLE_EQ(red, 27.0 / 33);
    EXPECT_DOUBLE_EQ(chanceOfRight(Ball::Blue, BlueMode::SingleNumber), 15.0 / 16);
    EXPECT_DOUBLE_EQ(chanceOfRight(Ball::Blue, BlueMode::Parity), 0.5);
    EXPECT_DOUBLE_EQ(chanceOfRight(Ball::Blue, BlueMode::Size), 0.5);
    EXPECT_DOUBLE_EQ(expectedPassesByChance(1000, red, RunKind::Right, 3), 1000 * std::pow(red, 3));
    EXPECT_DOUBLE_EQ(expectedPassesByChance(1000, red, RunKind::Wrong, 2),
                     1000 * std::pow(6.0 / 33, 2));
    EXPECT_DOUBLE_EQ(expectedPassesByChance(1000, 0.5, RunKind::Right, 4), 62.5);
}

// A search's default threshold is its kind's accuracy by chance, cut to two decimals: tails of
// red 1..3 name four reds (C(29,6)/C(33,6) right), the other seven three (C(30,6)/C(33,6)); blue
// tails 1..6 name two blues (14/16), the other four one (15/16).
TEST(SignificanceTest, EachKindsThresholdIsItsChanceAccuracy) {
    const struct {
        Ball ball;
        FormulaKind kind;
        const char* text;
    } cases[] = {
        {Ball::Red, FormulaKind::Number, "81.81"}, {Ball::Blue, FormulaKind::Number, "93.75"},
        {Ball::Red, FormulaKind::Tail, "50.39"},   {Ball::Blue, FormulaKind::Tail, "90"},
        {Ball::Red, FormulaKind::Pick, "18.18"},   {Ball::Blue, FormulaKind::Pick, "6.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chanceAccuracyText(c.ball, c.kind), c.text) << c.text;
    }
    EXPECT_EQ(chanceAccuracyText(Ball::Red, FormulaKind::Number), initialAccuracyText(Ball::Red));
    EXPECT_EQ(chanceAccuracyText(Ball::Blue, FormulaKind::Number), initialAccuracyText(Ball::Blue));
}

TEST(SignificanceTest, ALongReportSaysOfEachFormulaWhatItSaysAlone) {
    // Long reports are written on two threads; every line must read as it does on its own.
    const DrawHistory history(testing::sampleDraws(40));
    const auto formulas = bench::generateLibrary(3000, 11);
    std::vector<Result<BacktestResult>> results;
    for (const std::string& formula : formulas) {
        results.push_back(backtestFormula(formula, history));
    }
    const std::string all = significanceReport(formulas, results, true, false);
    std::string expected = "[\n";
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        std::string alone = significanceReport({formulas[i]}, {results[i]}, true, false);
        expected += alone.substr(2, alone.size() - 5) + (i + 1 < formulas.size() ? ",\n" : "\n");
    }
    EXPECT_EQ(all, expected + "]\n");
}

TEST(SignificanceTest, TheSpooledLibraryReportIsTheReportWithQValues) {
    // Written in two passes, the report must read exactly as the one made from every result
    // held at once: the same objects, and the same q-values for tied p-values.
    const DrawHistory history(testing::sampleDraws(40));
    std::vector<std::string> formulas = bench::generateLibrary(3000, 7);
    formulas.insert(formulas.begin() + 5, "1/0");
    formulas.emplace_back("红1 mod 0");
    std::vector<Result<BacktestResult>> results;
    for (const std::string& formula : formulas) {
        results.push_back(backtestFormula(formula, history));
    }
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{6}, formulas.size()}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> some(formulas.begin(), formulas.begin() + count);
        const std::vector<Result<BacktestResult>> theirs(results.begin(), results.begin() + count);
        LibraryJsonSpool spool;
        ASSERT_TRUE(spool.open());
        std::string texts;
        for (std::size_t i = 0; i < count; ++i) {
            spool.note(theirs[i]);
            LibraryJsonSpool::appendSpooled(texts, some[i], theirs[i]);
            if (texts.size() > 4096 || i + 1 == count) {
                ASSERT_TRUE(spool.write(texts));
                texts.clear();
            }
        }
        std::ostringstream out;
        ASSERT_TRUE(spool.report(out));
        EXPECT_EQ(out.str(), significanceReport(some, theirs, true, true));
    }
}

}  // namespace
}  // namespace strikeout
