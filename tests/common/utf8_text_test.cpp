#include "core/common/utf8_text.h"

#include <gtest/gtest.h>

#include "core/common/json_text.h"

namespace strikeout {
namespace {

TEST(Utf8Text, OnlyWellFormedCharactersPass) {
    const struct {
        std::string_view bytes;
        const char* valid;  // what validUtf8 makes of them
    } cases[] = {
        {"红1 abc", "红1 abc"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // U+1F600
        {"\xFF\xFE", "\uFFFD\uFFFD"},                      // never in UTF-8
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong "/"
        {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE7\xBA", "\uFFFD\uFFFD"},                      // cut at the end
        {"\xE7\xBA"
         "a",
         "\uFFFD\uFFFDa"},  // cut in the middle
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.valid) << c.bytes;
    }
    EXPECT_EQ(jsonString("\xFF\"\n"), "\"\uFFFD\\\"\\u000a\"");
}

TEST(Utf8Text, ACharacterCutAtTheEndIsDropped) {
    const std::string red = "红";  // three bytes
    EXPECT_EQ(withoutCutCharacter("ab" + red), "ab" + red);
    EXPECT_EQ(withoutCutCharacter("ab" + red.substr(0, 2)), "ab");
    EXPECT_EQ(withoutCutCharacter("ab" + red.substr(0, 1)), "ab");
    EXPECT_EQ(withoutCutCharacter("\xF0\x9F\x98"), "");
    EXPECT_EQ(withoutCutCharacter("a\xC3"), "a");
    EXPECT_EQ(withoutCutCharacter("a\xC3\xA9"), "a\xC3\xA9");
    EXPECT_EQ(withoutCutCharacter(""), "");
    // Bytes that are no character stay as they are: the limit did not make them.
    EXPECT_EQ(withoutCutCharacter("a\x80"), "a\x80");
}

TEST(Utf8Text, QuotedInputIsShortAndPrintable) {
    EXPECT_EQ(quotedInput("abc"), "abc");
    EXPECT_EQ(quotedInput(std::string_view("a\0\x1B\x7F", 4)), "a\\x00\\x1B\\x7F");
    EXPECT_EQ(quotedInput("\xFF红"), "\\xFF红");
    EXPECT_EQ(quotedInput("红红红红", 3), "红红红...");
    EXPECT_EQ(quotedInput("红红红", 3), "红红红");
}

}  // namespace
}  // namespace strikeout
