#include <gtest/gtest.h>

#include "core/common/gbk.h"

namespace strikeout {
namespace {

// GB18030 is GBK for one and two bytes, and four bytes for every other character.
TEST(Gb18030, EveryFormIsReadAndBytesThatAreNoCharacterAreRefused) {
    const struct {
        std::string_view bytes;
        const char* utf8;  // nullptr: refused
    } cases[] = {
        {"\xCB\xAB\xC9\xAB\xC7\xF2 2024", "双色球 2024"},
        {"\x81\x30\x81\x30", "\u0080"},                  // the first four-byte character
        {"\x81\x30\x84\x36", "\u00A5"},                  // after a run of GBK's own
        {"\x84\x31\xA4\x39", "\uFFFF"},                  // the last of the first plane
        {"a\x90\x30\x81\x30\xCB\xAB", "a\U00010000双"},  // beyond it, between others
        {"\xE3\x32\x9A\x35", "\U0010FFFF"},              // the last character
        {"\x80", nullptr},
        {"\x84\x31\xA5\x30", nullptr},  // between the planes
        {"\xE3\x32\x9A\x36", nullptr},  // beyond U+10FFFF
        {"\x81\x30", nullptr},          // cut short
        {"\xCB", nullptr},
    };
    for (const auto& c : cases) {
        const auto text = gb18030ToUtf8(c.bytes);
        if (c.utf8 == nullptr) {
            EXPECT_FALSE(text) << c.bytes;
        } else {
            ASSERT_TRUE(text) << c.bytes;
            EXPECT_EQ(*text, c.utf8);
        }
    }
}

}  // namespace
}  // namespace strikeout
