#include "core/prediction/result_token.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

TEST(ResultToken, RedTokensFoldTheWholePartWithTheAllowance) {
    const struct {
        double value;
        const char* token;
    } cases[] = {{0, "33"},   {0.5, "33"},
                 {33, "33"},  {33.9, "33"},
                 {34, "1"},   {66, "33"},
                 {67, "1"},   {6.9999999999995, "7"},
                 {6.99, "6"}, {32.9999999999995, "33"},
                 {5, "5"},    {40, "7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(redToken(c.value), c.token) << c.value;
    }
}

TEST(ResultToken, BlueTokensCutTheFractionAndFollowTheMode) {
    const struct {
        double value;
        const char* single;
        const char* parity;
        const char* size;
    } cases[] = {
        {0, "16", "双", "大"},
        {16, "16", "双", "大"},
        {17, "1", "单", "小"},
        {32, "16", "双", "大"},
        {33, "1", "单", "小"},
        {8, "8", "双", "小"},
        {9, "9", "单", "大"},
        {6.9999999999995, "6", "双", "小"},
        {32.9999999999995, "16", "双", "大"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blueToken(c.value, BlueMode::SingleNumber), c.single) << c.value;
        EXPECT_EQ(blueToken(c.value, BlueMode::Parity), c.parity) << c.value;
        EXPECT_EQ(blueToken(c.value, BlueMode::Size), c.size) << c.value;
    }
    EXPECT_EQ(blueToken(5, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace strikeout
