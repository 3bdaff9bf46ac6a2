/*
 * Tests parseResultsPage on saved results-list pages: each fixture is read with fixturePage,
 * turned into text by pageText and parsed into PageDraw rows, whose toDraw values are checked
 * against the bundled real history. Further cases change one spot of a real page, or cut it short,
 * to show that a row which cannot be read whole is dropped while the rows around it are kept.
 */
#include "core/draws/results_page.h"

#include <map>

#include <gtest/gtest.h>

#include "core/draws/page_text.h"
#include "tests/draws/results_server.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::fixturePage;

std::vector<PageDraw> parseFixture(const std::string& name) {
    return parseResultsPage(pageText(fixturePage(name)));
}

// Each full page holds 20 draws, newest first. A neighbouring page may repeat a boundary issue:
// here 2016152 ends list_1 and opens list_2.
TEST(ResultsPage, RealPagesGiveTheDrawsOfTheHistory) {
    // The history is keyed by issue so that each parsed row can be matched with its bundled draw.
    std::map<std::string, Draw> history;
    for (const Draw& draw : testing::realHistory()) {
        history[draw.issue] = draw;
    }
    const std::pair<const char*, std::pair<const char*, const char*>> pages[] = {
        {"list_1.html", {"2017018", "2016152"}},
        {"list_2.html", {"2016152", "2016133"}},
        {"list_3.html", {"2016131", "2016112"}},
    };
    for (const auto& [name, range] : pages) {
        auto draws = parseFixture(name);
        ASSERT_EQ(draws.size(), 20u) << name;
        EXPECT_EQ(draws.front().issue, range.first) << name;
        EXPECT_EQ(draws.back().issue, range.second) << name;
        for (const PageDraw& draw : draws) {
            ASSERT_TRUE(history.count(draw.issue)) << draw.issue;
            EXPECT_EQ(draw.toDraw(), history[draw.issue]) << draw.issue;
        }
    }
    // A short last page yields only the rows it has, and a page whose rows are empty yields none.
    EXPECT_EQ(parseFixture("list_short_last_page.html").size(), 6u);
    EXPECT_TRUE(parseFixture("list_empty_rows.html").empty());
}

TEST(ResultsPage, NumbersKeepThePagesTwoDigitForm) {
    auto draws = parseFixture("list_1.html");
    ASSERT_FALSE(draws.empty());
    // PageDraw keeps the page's text as written, with date before issue. Only toDraw turns "01"
    // into 1 and "09" into 9, and Draw takes the issue first.
    EXPECT_EQ(draws[0],
              (PageDraw{"2017-02-16", "2017018", {"01", "02", "03", "17", "25", "31"}, "09"}));
    EXPECT_EQ(draws[0].toDraw(), (Draw{"2017018", "2017-02-16", {1, 2, 3, 17, 25, 31}, 9}));
}

TEST(ResultsPage, RowsThatCannotBeCutArePassedOver) {
    const std::string page = pageText(fixturePage("list_1.html"));
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        std::size_t expected;
    };
    // Only the first match is edited, and it falls in the first row. A damaged row costs just that
    // row, so 20 becomes 19. Spoiling the header cell makes the parser find no block at all, which
    // gives 0. A block end placed right after the header leaves an empty block, also 0. Spoiling
    // the block end still yields all 20 rows.
    const Case cases[] = {
        {"issue with a letter", "<td align=center>2017018", "<td align=center>20170A8", 19},
        {"short issue", "<td align=center>2017018", "<td align=center>201718", 19},
        {"no blue marker", "<em>09</em>", "09", 19},
        {"one-digit red", "<em class=rr>01</em>", "<em class=rr>1</em>", 19},
        {"a red missing", "<em class=rr>25</em>", "", 19},
        {"date no date", "2017-02-16", "2017-13-16", 19},
        {"no date cell", "<td align=center>2017-02-16", "<td>2017-02-16", 19},
        {"no header cell", "<th width=45 style=color:#00F>二等奖</th>", "<th>二等奖</th>", 0},
        {"no block end", "<td colspan=7", "<td colspan=8", 20},
        {"block end right after header", "二等奖</th>", "二等奖</th><td colspan=7>", 0},
    };
    for (const Case& c : cases) {
        std::string changed = page;
        std::size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        changed.replace(at, c.from.size(), c.to);
        auto draws = parseResultsPage(changed);
        EXPECT_EQ(draws.size(), c.expected) << c.what;
        // A count of 19 must mean that the edited first row, 2017018, is the one that was dropped.
        const bool firstRowKept = !draws.empty() && draws.front().issue == "2017018";
        EXPECT_EQ(firstRowKept, c.expected == 20) << c.what;
    }
}

TEST(ResultsPage, APageCutInTheMiddleOfARowKeepsOnlyTheWholeRows) {
    const std::string page = pageText(fixturePage("list_1.html"));
    // The sixth row begins at issue 2017013, so any cut from its start up to 400 bytes into it
    // keeps only the five rows 2017018 to 2017014.
    std::size_t sixth = page.find("<td align=center>2017013");
    ASSERT_NE(sixth, std::string::npos);
    for (std::size_t extra : {0, 30, 200, 400}) {
        auto draws = parseResultsPage(std::string_view(page).substr(0, sixth + extra));
        ASSERT_EQ(draws.size(), 5u) << extra;
        EXPECT_EQ(draws.back().issue, "2017014");
    }
}

}  // namespace
}  // namespace strikeout
