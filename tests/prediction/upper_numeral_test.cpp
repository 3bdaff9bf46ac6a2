#include "core/prediction/upper_numeral.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

TEST(UpperNumeral, WritesCountsInFinancialNumerals) {
    const struct {
        std::int64_t number;
        const char* text;
    } cases[] = {
        {1, "壹"},
        {2, "贰"},
        {9, "玖"},
        {10, "壹拾"},
        {11, "壹拾壹"},
        {20, "贰拾"},
        {21, "贰拾壹"},
        {100, "壹佰"},
        {101, "壹佰零壹"},
        {110, "壹佰壹拾"},
        {1010, "壹仟零壹拾"},
        {10001, "壹万零壹"},
        {100000, "壹拾万"},
        {101000, "壹拾万零壹仟"},
        {1000001, "壹佰万零壹"},
        {123456789, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖"},
        {100000001, "壹亿零壹"},
        {1010000000, "壹拾亿零壹仟万"},
        {0, "零"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upperCaseNumeral(c.number), c.text) << c.number;
    }
}

}  // namespace
}  // namespace strikeout
