#include "core/common/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// A real is written as printf's %.13g writes it (never "-0"), whether or not it is a whole
// number of hundredths, as accuracies and counts are.
TEST(NumberText, ARealIsWrittenAsPercentPointThirteenG) {
    const auto printed = [](double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.13g", value);
        return std::string(buffer) == "-0" ? std::string("0") : std::string(buffer);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  0.07,
                                  1e-3,
                                  81.25,
                                  100,
                                  94,
                                  1e12 / 100,
                                  999999999999.0 / 100,
                                  1e13,
                                  1e15,
                                  123456.789,
                                  1.0 / 3,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  5e-324};
    for (int k = -20000; k <= 20000; ++k) {
        values.push_back(static_cast<double>(k) / 100);
        values.push_back(static_cast<double>(k) / 100 + 1e-9);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const auto k = static_cast<std::int64_t>(random() % 2000000000000ULL) - 1000000000000LL;
        values.push_back(static_cast<double>(k) / 100);
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -30));
    }
    for (const double value : values) {
        std::string text = "x";
        appendRealText(text, value);
        ASSERT_EQ(text, "x" + printed(value)) << value;
        ASSERT_EQ(realText(value), printed(value));
    }
}
