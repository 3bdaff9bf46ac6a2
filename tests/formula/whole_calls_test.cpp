// The calls worked out on 32-bit whole numbers against the fold of the double values, over the
// real history: the same calls on every draw where the whole path is taken, the same failure
// where the formula fails, and the whole path taken only where it is exact.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "tests/formula/random_formula.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

struct Calls {
    std::vector<std::uint8_t> red;
    std::vector<std::uint8_t> blue;
    explicit Calls(std::size_t n) : red(n), blue(n) {}
};

// Compares callsOf, and the whole path where it is taken, with the fold of the doubles on draws
// [first, first + count). Returns whether the whole path was taken.
bool expectSameCalls(const std::string& formula, const DrawHistory& history, std::size_t first,
                     std::size_t count) {
    SCOPED_TRACE(formula + " from " + std::to_string(first) + " for " + std::to_string(count));
    auto program = compileFormula(formula);
    EXPECT_TRUE(program) << program.error();
    if (!program) {
        return false;
    }
    const auto values = evaluateFormula(**program, history, first, count);
    Calls expected(count);
    if (values) {
        foldCalls(values->data(), count, expected.red.data(), expected.blue.data());
    }
    Calls calls(count);
    const Status status =
        (*program)->callsOf(history, first, count, calls.red.data(), calls.blue.data());
    EXPECT_EQ(status.ok(), values.ok());
    if (!values) {
        EXPECT_EQ(status.error(), values.error());
    } else if (status) {
        EXPECT_EQ(calls.red, expected.red);
        EXPECT_EQ(calls.blue, expected.blue);
    }
    Calls whole(count);
    const bool taken =
        (*program)->callsOnWholeNumbers(history, first, count, whole.red.data(), whole.blue.data());
    if (taken) {
        EXPECT_TRUE(values) << "the whole path passed a draw where the formula fails";
        EXPECT_EQ(whole.red, expected.red);
        EXPECT_EQ(whole.blue, expected.blue);
    }
    return taken;
}

TEST(WholeCalls, AgreeWithTheFoldOfTheValuesOnRandomFormulas) {
    std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    const DrawHistory history(draws);
    draws[40].drawnOrder.reset();
    const DrawHistory missingOrder(draws);  // 出1 is not a whole column there
    testing::WholeFormula wholeFormulas(20261213);
    testing::RandomFormula anyFormulas(1213, true);
    std::mt19937 windows(5);
    int taken = 0;
    int left = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string formula =
            i % 4 == 3 ? anyFormulas.make(1 + i % 4) : wholeFormulas.make(1 + i % 5);
        auto program = compileFormula(formula);
        ASSERT_TRUE(program) << formula;
        for (const DrawHistory* h : {&history, &missingOrder}) {
            const std::size_t usable = drawsWithValue(**program, *h);
            if (usable == 0) {
                continue;
            }
            const bool whole = expectSameCalls(formula, *h, 0, usable);
            (whole ? taken : left) += 1;
            // A window across a block boundary, and a short one.
            const std::size_t first = testing::below(windows, usable);
            expectSameCalls(formula, *h, first, std::min<std::size_t>(usable - first, 1500));
            expectSameCalls(formula, *h, first, std::min<std::size_t>(usable - first, 3));
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    // Both paths were exercised.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(left, 1000);
}

TEST(WholeCalls, WholePathOnlyWhereItIsExact) {
    const DrawHistory history(testing::realHistory());
    struct Case {
        const char* formula;
        bool whole;
    };
    const Case cases[] = {
        {"(红1+红2) mod 7", true},
        {"红1/2", false},  // a quotient need not be whole
        {"红1*0.5", false},
        {"sqr(红1)", false},
        {"期号 mod 33", true},
        {"期号*1000 + 蓝", true},  // below 2^31 on every draw
        {"期号*1100", false},      // beyond 2^31 - 1
        {"期号*期号", false},
        {"2147483647 - 红1", true},
        {"2147483647 + 红1", false},
        {"-2147483647 + 红1", true},
        {"(期号*4) mod 7", true},   // operands within 2^23 - 1
        {"(期号*5) mod 7", false},  // beyond: the quotient of singles might be inexact
        {"8388607 \\ 红1 - 8388607 mod 蓝", true},
        {"-8388607 mod 红1 + (-8388607) \\ 蓝", true},
        {"红1 \\ (红2-红2)", false},  // a zero divisor: the double path reports where
        {"红1 mod (蓝-1)", false},    // 0 on some draws only
        {"iif(红1 > 红2, 期号, -期号) mod 33", true},
        {"abs(红1 - 红6) * sgn(红2 - 20)", true},
        {"红1[1] + 蓝[3] - 期号[2]", true},
        {"红1*990 + 蓝", true},    // up to 32686: folded by multiplication
        {"-红1*992 - 蓝", true},   // down to -32752
        {"红1*993 + 蓝*7", true},  // past 2^15 - 1: folded by division
    };
    for (const Case& c : cases) {
        auto program = compileFormula(c.formula);
        ASSERT_TRUE(program) << c.formula;
        const std::size_t usable = drawsWithValue(**program, history);
        EXPECT_EQ(expectSameCalls(c.formula, history, 0, usable), c.whole) << c.formula;
    }
}

// A zero divisor met on whole numbers fails the formula at the same draw, with the same reason,
// as the doubles do: the first draw where any divisor is 0, unless an iif leaves it aside.
TEST(WholeCalls, ZeroDivisorsFailWhereTheDoublesFail) {
    const DrawHistory history(testing::realHistory());
    const char* formulas[] = {
        "红1 mod (红2-红2)",                      // at the newest draw
        "红1 mod (红2-5)",                        // where 红2 is 5
        "(红1 \\ (红2-5)) + (红3 mod (红4-20))",  // two divisors, 0 on different draws
        "(红1 \\ (红2-5)) + (红3 mod (红2-5))",   // both 0 on the same draw: the reason of
        "(红3 mod (红2-5)) + (红1 \\ (红2-5))",   // the one read first
        "abs(红1 mod (红2-5)) < 100",             // a comparison keeps the failure
        "max(红1 mod (红2-5), 3) * 0",
        "iif(红2 = 5, 1, 红1 mod (红2-5))",  // never taken where it would fail
        "iif(红2 = 5, 红1 mod (红2-5), 1)",  // taken there
    };
    for (const char* formula : formulas) {
        auto program = compileFormula(formula);
        ASSERT_TRUE(program) << formula;
        const std::size_t usable = drawsWithValue(**program, history);
        expectSameCalls(formula, history, 0, usable);
        // Windows that begin past the first failing draws, and across a block boundary.
        for (std::size_t first : {1U, 37U, 500U, 1100U}) {
            expectSameCalls(formula, history, first, std::min<std::size_t>(usable - first, 1500));
        }
    }
}

}  // namespace
}  // namespace strikeout
