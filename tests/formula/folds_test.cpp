// The whole part with its allowance, the red and blue folds (one value at a time and a column
// at a time).

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"

namespace strikeout {
namespace {

struct FoldCase {
    double value;
    int red;
    int blue;
};

TEST(Folds, ValuesGiveTheirCalls) {
    const FoldCase cases[] = {
        {5, 5, 5},
        {40, 7, 8},
        {0, 33, 16},
        {0.5, 33, 16},
        {33.9, 33, 1},
        {32.9999999999995, 33, 1},
        {6.9999999999995, 7, 7},
        {6.99, 6, 6},
        {16, 16, 16},
        {17, 17, 1},
        {48, 15, 16},
        {32, 32, 16},
        {33, 33, 1},
        {34, 1, 2},
        {66, 33, 2},
        {67, 1, 3},
        {527, 32, 15},
        {528, 33, 16},
        {529, 1, 1},
        {1e15 + 1, 0, 0},
        {4503599627370497.0, 0, 0},
        {1e300, 0, 0},
    };
    std::vector<double> values;
    for (const FoldCase& c : cases) {
        values.push_back(c.value);
    }
    std::vector<std::uint8_t> red(values.size());
    std::vector<std::uint8_t> blue(values.size());
    foldCalls(values.data(), values.size(), red.data(), blue.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FoldCase& c = cases[i];
        SCOPED_TRACE(c.value);
        const std::int64_t n = wholePartWithAllowance(c.value);
        if (c.red != 0) {
            EXPECT_EQ(redFold(n), c.red);
            EXPECT_EQ(blueFold(n), c.blue);
        }
        // The column fold agrees with the one-value folds, also far beyond int64.
        EXPECT_EQ(red[i], redFold(n));
        EXPECT_EQ(blue[i], blueFold(n));
    }
}

TEST(Folds, ColumnFoldAgreesWithTheOneValueFoldsOnRandomValues) {
    // Whole numbers, values just below a whole number, and magnitudes up to far beyond int64.
    std::mt19937_64 random(11);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double magnitude =
            std::pow(10.0, std::uniform_real_distribution<double>(0, 40)(random));
        double v = std::floor(std::uniform_real_distribution<double>(0, magnitude)(random));
        switch (i % 4) {
            case 1:
                v -= 5e-13;
                break;
            case 2:
                v += 0.5;
                break;
            default:
                break;
        }
        values.push_back(std::fabs(v));
    }
    std::vector<std::uint8_t> red(values.size());
    std::vector<std::uint8_t> blue(values.size());
    foldCalls(values.data(), values.size(), red.data(), blue.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int64_t n = wholePartWithAllowance(values[i]);
        ASSERT_EQ(red[i], redFold(n)) << values[i];
        ASSERT_EQ(blue[i], blueFold(n)) << values[i];
    }
}

TEST(Folds, WholePartAllowanceAndCut) {
    EXPECT_EQ(wholePartWithAllowance(6.9999999999995), 7);
    EXPECT_EQ(wholePartWithAllowance(6.99), 6);
    EXPECT_EQ(wholePartWithAllowance(6.999999999999), 6);  // exactly at the allowance: not over
    EXPECT_EQ(wholePartWithAllowance(0), 0);
    EXPECT_EQ(wholePartCut(6.9999999999995), 6);
    EXPECT_EQ(wholePartCut(32.9999999999995), 32);
    EXPECT_EQ(blueFold(wholePartCut(32.9999999999995)), 16);
    EXPECT_EQ(redFold(wholePartCut(32.9999999999995)), 32);
    EXPECT_EQ(redFold(wholePartWithAllowance(1e300)),
              redFold(static_cast<std::int64_t>(std::fmod(1e300, 528.0))));
}

}  // namespace
}  // namespace strikeout
