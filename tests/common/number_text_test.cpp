#include "core/common/number_text.h"

#include <limits>

#include <gtest/gtest.h>

using namespace strikeout;

// Money and counts are written for the player with their digits in threes.
TEST(NumberText, GroupsDigitsInThrees) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {34185280, "34,185,280"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupedInteger(c.value), c.text) << c.value;
    }
}

// One rounding rule for a share in percent, decided on the exact fraction: a half rounds up
// even where the nearest double lies just below it (84.275 is 84.27499999… as a double).
TEST(NumberText, ASharesLastDigitIsRoundedHalfUpOnTheExactFraction) {
    const struct {
        std::int64_t part;
        std::int64_t whole;
        const char* text;
    } cases[] = {
        {75, 89, "84.27"}, {84275, 100000, "84.28"}, {1, 3, "33.33"},  {2, 3, "66.67"},
        {1, 200, "0.50"},  {1, 20000, "0.01"},       {5, 5, "100.00"}, {0, 0, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sharePercentText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
    }
}
