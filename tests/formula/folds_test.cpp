// The whole part with its allowance, the red and blue folds (one value at a time and a column
// at a time).

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/whole_kernels.h"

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

// Each game's column folds (on doubles and on whole numbers, small and large) give the value's
// whole part folded into its own numbers: 1..35 and 1..12 in 大乐透.
TEST(Folds, EachGamesColumnFoldsAgreeWithTheFoldIntoItsNumbers) {
    std::mt19937_64 random(12);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double magnitude =
            std::pow(10.0, std::uniform_real_distribution<double>(0, 40)(random));
        double v = std::floor(std::uniform_real_distribution<double>(0, magnitude)(random));
        values.push_back(i % 3 == 1 ? v + 0.9999999999995 : v);
    }
    std::vector<std::int32_t> small;
    for (std::int32_t v = -32767; v <= 32767; ++v) {
        small.push_back(v);
    }
    std::vector<std::int32_t> large = small;
    for (int i = 0; i < 20000; ++i) {
        large.push_back(std::uniform_int_distribution<std::int32_t>(-2147483647)(random));
    }
    for (const Game* game : kGames) {
        SCOPED_TRACE(std::string(game->word));
        std::vector<std::uint8_t> red(values.size());
        std::vector<std::uint8_t> blue(values.size());
        foldCalls(values.data(), values.size(), red.data(), blue.data(), *game);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::int64_t n = wholePartWithAllowance(values[i]);
            ASSERT_EQ(red[i], foldNumber(n, game->reds)) << values[i];
            ASSERT_EQ(blue[i], foldNumber(n, game->blues)) << values[i];
        }
        for (const auto* whole : {&small, &large}) {
            red.resize(whole->size());
            blue.resize(whole->size());
            const auto fold = whole == &small ? wholeCallsSmall : wholeCalls;
            fold(whole->data(), whole->size(), red.data(), blue.data(), *game);
            for (std::size_t i = 0; i < whole->size(); ++i) {
                const std::int64_t n = std::abs(static_cast<std::int64_t>((*whole)[i]));
                ASSERT_EQ(red[i], foldNumber(n, game->reds)) << (*whole)[i];
                ASSERT_EQ(blue[i], foldNumber(n, game->blues)) << (*whole)[i];
            }
        }
    }
    EXPECT_EQ(foldNumber(35, 35), 35);
    EXPECT_EQ(foldNumber(45, 35), 10);
    EXPECT_EQ(foldNumber(24, 12), 12);
    EXPECT_EQ(foldNumber(0, 12), 12);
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
