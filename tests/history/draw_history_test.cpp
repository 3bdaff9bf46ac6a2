// The draw history: columns newest first, issue look-ups, and the cache that is rebuilt only
// when the draws change.

#include "core/history/draw_history.h"

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// The five sample draws are held newest first, so index 0 is issue 2020005 and index 4 is 2020001.
// indexAtOrBefore compares issues as strings: "2020006" is newer than every draw and gives index
// 0, "2020002a" sorts after "2020002" and before "2020003" and so lands on 2020002 at index 3, and
// "2020000" precedes the oldest draw and gives no index.
TEST(DrawHistory, ColumnsNewestFirstAndIssueLookups) {
    const auto draws = testing::sampleDraws(5, 2020001);  // 2020005 .. 2020001
    const DrawHistory history(draws);
    ASSERT_EQ(history.size(), 5U);
    EXPECT_EQ(history.issue(0), "2020005");
    EXPECT_EQ(history.column(0)[0], draws[0].reds[0]);
    // Column 6 holds the blue ball and column 7 the issue as a double, both in the same
    // newest-first order as the reds.
    EXPECT_EQ(history.column(6)[4], draws[4].blue);
    EXPECT_EQ(history.column(7)[1], 2020004.0);
    EXPECT_EQ(history.ballBytes(5)[2], draws[2].reds[5]);
    EXPECT_EQ(history.reds(3), draws[3].reds);
    EXPECT_EQ(history.indexOf("2020003"), 2U);
    EXPECT_EQ(history.indexOf("2020006"), std::nullopt);
    EXPECT_EQ(history.indexAtOrBefore("2020006"), 0U);
    EXPECT_EQ(history.indexAtOrBefore("2020003"), 2U);
    EXPECT_EQ(history.indexAtOrBefore("2020002a"), 3U);
    EXPECT_EQ(history.indexAtOrBefore("2020000"), std::nullopt);
}

// Whole columns carry their range; a column with a value that is missing or not a whole number
// within 32 bits has none.
TEST(DrawHistory, WholeColumnsAndTheirRanges) {
    // The drawn order is set to the reds on every draw so that the drawn-order column has a value
    // everywhere and can be whole.
    auto draws = testing::sampleDraws(5, 2020001);
    for (auto& draw : draws) {
        draw.drawnOrder = draw.reds;
    }
    const DrawHistory history(draws);
    const DrawHistory::WholeColumn issue = history.wholeColumn(draw_columns::kIssue);
    ASSERT_NE(issue.values, nullptr);
    EXPECT_EQ(issue.values[0], 2020005);
    EXPECT_EQ(issue.values[4], 2020001);
    // least and greatest span all five draws, not just the first and last rows read above.
    EXPECT_EQ(issue.least, 2020001);
    EXPECT_EQ(issue.greatest, 2020005);
    const DrawHistory::WholeColumn blue = history.wholeColumn(draw_columns::kBlue);
    ASSERT_NE(blue.values, nullptr);
    EXPECT_EQ(blue.least, 1);
    EXPECT_EQ(blue.greatest, 5);
    EXPECT_NE(history.wholeColumn(draw_columns::kDrawnOrder).values, nullptr);

    // One draw without a drawn order is enough to leave the whole drawn-order column without
    // values, while the blue column keeps its own.
    draws[3].drawnOrder.reset();  // its 出1..出6 are missing
    const DrawHistory missing(draws);
    EXPECT_EQ(missing.wholeColumn(draw_columns::kDrawnOrder).values, nullptr);
    EXPECT_NE(missing.wholeColumn(draw_columns::kBlue).values, nullptr);
    // The drawn order is put back so that the issue is the only column left out of range:
    // 99999999999 is far past 2147483647.
    draws[3].drawnOrder = draws[3].reds;
    draws[0].issue = "99999999999";  // beyond 32 bits
    EXPECT_EQ(DrawHistory(draws).wholeColumn(draw_columns::kIssue).values, nullptr);
}

// A row written to the gs table leaves the cached history pointer unchanged; only a new draw makes
// get return a fresh history that holds four draws, with the inserted 2030001 as the newest.
TEST(DrawHistory, CacheRebuildsOnlyWhenTheDrawsChange) {
    testing::TempDatabase temp(testing::sampleDraws(3));
    DrawHistoryCache cache;
    const DrawHistoryPtr first = cache.get(temp.db()).value();
    EXPECT_EQ(first->size(), 3U);
    EXPECT_EQ(cache.get(temp.db()).value(), first);
    ASSERT_TRUE(temp.db().execute("INSERT INTO gs (公式) VALUES ('红1')"));
    EXPECT_EQ(cache.get(temp.db()).value(), first);
    Draw draw = testing::sampleDraws(1, 2030001)[0];
    ASSERT_TRUE(insertDraws(temp.db(), {draw}));
    const DrawHistoryPtr second = cache.get(temp.db()).value();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->size(), 4U);
    EXPECT_EQ(second->issue(0), "2030001");
}

}  // namespace
}  // namespace strikeout
