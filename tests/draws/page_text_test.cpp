/*
 * Tests the small text helpers used to read result pages: splitting on a separator, searching,
 * taking leading bytes, and cleaning page text. All of them work on bytes, so multibyte text
 * splits only at exact separator matches.
 */
#include "core/draws/page_text.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

using Pieces = std::vector<std::string_view>;

struct SplitCase {
    std::string_view text;
    std::string_view separator;
    Pieces pieces;
};

// A trailing separator adds no empty last piece, but leading and inner empty pieces are kept. The
// last piece before "<em>" in "x<em>1</em><em>" is "1</em>", and an empty separator returns the
// text whole.
TEST(PageText, SplitKeepsEmptyPiecesButNoEmptyRest) {
    const SplitCase cases[] = {
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"a,b", ",", {"a", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",a,,b", ",", {"", "a", "", "b"}},
        {",", ",", {""}},
        {",,", ",", {"", ""}},
        {"x<em>1</em><em>", "<em>", {"x", "1</em>"}},
        {"红1开奖视频红2开奖视频尾", "开奖视频", {"红1", "红2", "尾"}},
        {"abc", "", {"abc"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitText(c.text, c.separator), c.pieces) << c.text << " at " << c.separator;
    }
}

TEST(PageText, FindsAnEmptyNeedleOnlyInNonEmptyText) {
    EXPECT_TRUE(containsText("abc", ""));
    EXPECT_FALSE(containsText("", ""));
    EXPECT_FALSE(containsText("", "a"));
    EXPECT_TRUE(containsText("期号2017018", "2017018"));
    // The search is case-sensitive.
    EXPECT_FALSE(containsText("<EM>", "<em>"));
}

TEST(PageText, LeftTakesBytesOrTheWholeText) {
    // The count is in bytes and is capped at the text's length.
    EXPECT_EQ(leftBytes("2017-02-16</td>", 10), "2017-02-16");
    EXPECT_EQ(leftBytes("0", 2), "0");
    EXPECT_EQ(leftBytes("", 7), "");
}

TEST(PageText, PageTextStopsAtZeroAndDropsQuotes) {
    using namespace std::string_literals;
    EXPECT_EQ(pageText("<td align=\"center\">2017018</td>"), "<td align=center>2017018</td>");
    // Text stops at the first NUL byte and double quotes are removed, so "ab\"c\0rest" becomes
    // "abc".
    EXPECT_EQ(pageText("ab\"c\0rest\"x"s), "abc");
    EXPECT_EQ(pageText(""), "");
}

}  // namespace
}  // namespace strikeout
