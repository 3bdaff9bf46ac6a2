#include "core/common/half_width.h"

#include <gtest/gtest.h>

#include "core/common/number_text.h"
#include "core/common/utf8_text.h"

namespace strikeout {
namespace {

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        pos += std::max<std::size_t>(1, utf8CharLength(text, pos));
    }
    return count;
}

TEST(HalfWidth, EveryFullWidthFormIsItsPlainCharacterAndNothingElseChanges) {
    struct Case {
        std::string_view typed;
        std::string_view plain;
    };
    const Case cases[] = {
        {"红１＋红２", "红1+红2"},
        {"（红６－红１）＊２／３＼４％５＾６", "(红6-红1)*2/3\\4%5^6"},
        {"ＡＢＳ（蓝）ｍｏｄ　Ｚｚ", "ABS(蓝)mod Zz"},
        {"＝＜＞，：［］｜", "=<>,:[]|"},
        {"！～＿｀", "!~_`"},  // the first and last forms, and the two around the lead byte's turn
        {"０９", "09"},
        // Neither full-width forms nor half-width: left as they stand.
        {"、。￥｟\xEF\xBC\x80", "、。￥｟\xEF\xBC\x80"},
        {"红1+蓝", "红1+蓝"},
        {"\xEF\xBC", "\xEF\xBC"},  // cut short
        {"１\xE3\x80", "1\xE3\x80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(halfWidth(c.typed), c.plain) << c.typed;
        EXPECT_EQ(characters(halfWidth(c.typed)), characters(c.typed)) << c.typed;
        EXPECT_EQ(hasFullWidth(c.typed), c.typed != c.plain) << c.typed;
        std::string storage;
        EXPECT_EQ(halfWidth(c.typed, storage), c.plain) << c.typed;
    }
}

TEST(HalfWidth, NumbersAreReadFromFullWidthDigitsAndSigns) {
    EXPECT_EQ(parseInteger("２０２６０９７"), 2026097);
    EXPECT_EQ(parseInteger("－１２"), -12);
    EXPECT_EQ(parseInteger("１2"), 12);
    EXPECT_EQ(parseInteger("１　"), std::nullopt);
    EXPECT_EQ(parseReal("８１．８１"), 81.81);
    EXPECT_EQ(parseReal("１Ｅ２"), 100.0);
    EXPECT_EQ(parseReal("８１，８"), std::nullopt);
}

}  // namespace
}  // namespace strikeout
