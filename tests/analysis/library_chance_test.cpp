#include "core/analysis/library_chance.h"

#include <numeric>

#include <gtest/gtest.h>

#include "tests/prediction/prediction_fixture.h"

namespace strikeout {
namespace {

// Every draw holds the reds 1..6; blues run 1, 2, … 16, 1, … from the oldest draw.
const DrawHistory kPlain(testing::plainDraws(150));

TEST(LibraryChanceTest, FormulaOverTimeMovesItsWindowFromTheOldestCall) {
    // 20 is never drawn; 1 always is; 蓝+1 names the blue of the following draw in the blue
    // range, so its blue calls are all wrong, and in the red range it is wrong up to 6.
    const auto right = formulaOverTime("20", kPlain, 100);
    ASSERT_TRUE(right);
    ASSERT_EQ(right->red.size(), 149U - 100 + 1);
    EXPECT_EQ(right->red.front().issue, "2020101");  // the window's newest call judged there
    EXPECT_EQ(right->red.back().issue, "2020150");
    for (const auto& point : right->red) {
        EXPECT_EQ(point.accuracy, 100);
    }
    const auto wrong = formulaOverTime("1", kPlain, 100);
    ASSERT_TRUE(wrong);
    for (const auto& point : wrong->red) {
        EXPECT_EQ(point.accuracy, 0);
    }
    const auto blue = formulaOverTime("蓝+1", kPlain, 10);
    ASSERT_TRUE(blue);
    for (const auto& point : blue->blue) {
        EXPECT_EQ(point.accuracy, 0);
    }
    EXPECT_NE(blue->pValues.find("红球 p="), std::string::npos);
    EXPECT_FALSE(formulaOverTime("1/0", kPlain, 100));
    // Reading the draw before, the oldest draw makes no call: one point fewer.
    const auto lagged = formulaOverTime("蓝[1]+20", kPlain, 100);
    ASSERT_TRUE(lagged) << lagged.error();
    EXPECT_EQ(lagged->red.size(), 148U - 100 + 1);
    EXPECT_EQ(lagged->red.back().issue, "2020150");
}

TEST(LibraryChanceTest, NumberFrequencyCountsTheNewestDraws) {
    const NumberFrequency last = numberFrequency(kPlain, 16);
    EXPECT_EQ(last.draws, 16);
    EXPECT_EQ(last.red[0], 16);
    EXPECT_EQ(last.red[6], 0);
    EXPECT_EQ(last.blue, std::vector<int>(16, 1));
    EXPECT_DOUBLE_EQ(last.expectedRed, 16 * 6.0 / 33);
    EXPECT_DOUBLE_EQ(last.expectedBlue, 1);
    EXPECT_EQ(numberFrequency(kPlain, 0).draws, 150);
    EXPECT_EQ(numberFrequency(kPlain, 1000).draws, 150);
}

TEST(LibraryChanceTest, LibraryHistogramHoldsEveryFormulaAndTheChanceOfEach) {
    const auto chance = libraryAgainstChance({"20", "1", "红1+蓝", "1/0"}, kPlain, Ball::Red, 10);
    ASSERT_TRUE(chance);
    EXPECT_EQ(chance->formulas, 3);
    EXPECT_EQ(chance->rejected, 1);
    EXPECT_EQ(chance->calls, 149);
    long long counted = 0;
    double expected = 0;
    for (const AccuracyBin& bin : chance->bins) {
        counted += bin.count;
        expected += bin.expected;
        EXPECT_LT(bin.low, bin.high);
    }
    EXPECT_EQ(counted, 3);
    EXPECT_NEAR(expected, 3, 1e-9);
    EXPECT_EQ(chance->significant, 1);  // 20: right 149 times of 149
    EXPECT_FALSE(libraryAgainstChance({"20"}, DrawHistory(testing::plainDraws(1)), Ball::Red, 10));
}

}  // namespace
}  // namespace strikeout
