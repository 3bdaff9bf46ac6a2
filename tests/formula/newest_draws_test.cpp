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
