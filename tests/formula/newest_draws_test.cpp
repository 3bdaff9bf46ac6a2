// The newest draws worked out straight from a formula's text against its compiled program on
// many random formulas over the real history: the same values bit for bit and the same depth
// of earlier draws where the program has a value, nothing where it fails.

#include "core/formula/newest_draws.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "tests/formula/random_formula.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// Compares on draws [0, count); returns whether the program had values there.
bool expectSameAsProgram(const std::string& formula, const DrawHistory& history,
                         std::size_t count) {
    SCOPED_TRACE(formula + " on " + std::to_string(count) + " draws");
    auto program = compileFormula(formula);
    const auto quick = newestDrawValues(formula, history, count);
    if (!program) {
        EXPECT_FALSE(quick);
        return false;
    }
    auto values = count <= drawsWithValue(**program, history)
                      ? evaluateFormula(**program, history, 0, count)
                      : Result<std::vector<double>>(Error{"outside"});
    if (values && !noCallDraws(**program, history, 0, count).empty()) {
        // Some draw makes no call: the back-test never takes this way for such a formula.
        EXPECT_TRUE(mayReadDrawnOrder(formula));
        return false;
    }
    EXPECT_EQ(quick.has_value(), values.ok());
    if (!values || !quick) {
        return false;
    }
    EXPECT_EQ(quick->lag, (*program)->lag());
    for (std::size_t j = 0; j < count; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(quick->values[j]),
                  std::bit_cast<std::uint64_t>((*values)[j]))
            << "draw " << j;
    }
    return true;
}

TEST(NewestDraws, AgreeWithTheProgramOnRandomFormulas) {
    std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    const DrawHistory history(draws);
    draws[1].drawnOrder.reset();  // the draw before the newest lacks its drawn order
    const DrawHistory lacking(draws);
    const std::vector<Draw> few(draws.begin(), draws.begin() + 6);
    const DrawHistory shortHistory(few);  // 蓝[7] reads past it
    testing::RandomFormula random(20261214, true);
    testing::WholeFormula whole(1214);
    int agreed = 0;
    int failed = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string formula = i % 3 == 0 ? whole.make(1 + i % 4) : random.make(1 + i % 5);
        for (const DrawHistory* h : {&history, &lacking, &shortHistory}) {
            for (std::size_t count : {1UL, 2UL}) {
                (expectSameAsProgram(formula, *h, count) ? agreed : failed) += 1;
            }
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(agreed, 10000);
    EXPECT_GT(failed, 2000);
}

// An iif whose constant condition takes a constant branch is one number, whatever the other
// branch reads: an iif over it as its condition reads only the branch that condition takes.
TEST(NewestDraws, NestedIifWithAConstantConditionReadsOnlyTheBranchTaken) {
    const DrawHistory history(testing::realHistoryWithDrawnOrder());
    const struct {
        const char* formula;
        int lag;  // -1: fails on every draw
    } cases[] = {
        {"iif(iif(0, 期号[3], 7), (星期 mod 2147483647), sgn(蓝[2]))", 0},
        {"iif(iif(1, 2, 蓝[4]), 红1, 蓝[3])", 0},
        {"iif(iif(0, 红1[9], 0), 蓝[6], 红2[1])", 1},
        {"iif(iif(0, 期号[3], 7) + 1, 红1, 蓝[9])", 0},
        {"iif(max(iif(0, 蓝[5], 2), 3) > 2, 红1[1], 蓝[8])", 1},
        {"if(iif(1, 0, 红1[2]), 蓝[7], iif(iif(0, 红3[9], 1), 红2, 蓝[4]))", 0},
        {"iif(iif(iif(1, 0, 蓝[3]), 红1[5], 2), 红2[2], 蓝[7])", 2},
        {"-iif(0, 蓝[3], 4) + 红1", 0},
        // The inner condition reads a draw: both branches of each iif count.
        {"iif(iif(红1 > 10, 期号[3], 7), 红1, 蓝[2])", 3},
        {"iif(iif(1, 红1[4], 7), 红1, 蓝[3])", 4},
        // A condition that fails is no constant: every branch counts.
        {"iif(iif(1/0, 1, 0), 红1[2], 蓝)", -1},
        {"iif(iif(1, 1, 1/0), 红1, 蓝[5])", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto program = compileFormula(c.formula);
        ASSERT_TRUE(program) << program.error();
        const auto quick = newestDrawValues(c.formula, history, 2);
        if (c.lag < 0) {
            EXPECT_EQ((*program)->lag(), 2);
            EXPECT_FALSE(quick);
            continue;
        }
        EXPECT_EQ((*program)->lag(), c.lag);
        ASSERT_TRUE(quick);
        EXPECT_EQ(quick->lag, c.lag);
        expectSameAsProgram(c.formula, history, 1);
        expectSameAsProgram(c.formula, history, 2);
    }
}

TEST(NewestDraws, ConstantConditionsEarlierDrawsAndLimits) {
    const DrawHistory history(testing::realHistory());
    for (const char* formula :
         {"iif(1, 红1, 蓝[5])", "iif(0, 红1, 蓝[5])", "iif(红1 > 10, 蓝[2], 红2[3])",
          "if(1 > 2, 1/0, 红6)", "iif(红1 > 40, 1/0, 红6)", "红1/(蓝-蓝)", "期号[99] mod 33",
          "sqr(-红1)", "红1 ^ 400", "not (红1 and 3) or 蓝", "max(红1, 红2[1], 3) % 5"}) {
        const std::string text = modRewrite(formula);
        expectSameAsProgram(text, history, 1);
        expectSameAsProgram(text, history, 2);
    }
    EXPECT_FALSE(newestDrawValues("红1", history, 0));
    EXPECT_FALSE(newestDrawValues("红1", history, kMostNewestDraws + 1));
    EXPECT_FALSE(newestDrawValues("红1 +", history, 1));
    EXPECT_FALSE(newestDrawValues("红1", DrawHistory({}), 1));
}

}  // namespace
}  // namespace strikeout
