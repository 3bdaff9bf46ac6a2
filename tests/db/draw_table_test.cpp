#include "core/db/draw_table.h"

#include <gtest/gtest.h>

#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

TEST(IssueList, EmptyTableGivesNoIssues) {
    TempDatabase temp;
    EXPECT_TRUE(latestIssues(temp.db()).value().empty());
    EXPECT_EQ(greatestIssue(temp.db()).value(), std::nullopt);
    EXPECT_EQ(proposedNextIssue(greatestIssue(temp.db()).value()), "1");
}

TEST(IssueList, HoldsTheTenGreatestIssuesNewestFirst) {
    TempDatabase temp(testing::sampleDraws(14, 2019150));
    auto issues = latestIssues(temp.db()).value();
    ASSERT_EQ(issues.size(), 10u);
    EXPECT_EQ(issues.front(), "2019163");
    EXPECT_EQ(issues.back(), "2019154");
    EXPECT_TRUE(std::is_sorted(issues.rbegin(), issues.rend()));
}

TEST(IssueList, NextIssueIsTheGreatestPlusOne) {
    EXPECT_EQ(proposedNextIssue(std::string("2026096")), "2026097");
    EXPECT_EQ(proposedNextIssue(std::string("2025154")), "2025155");  // no turn of the year
    EXPECT_EQ(proposedNextIssue(std::string("abc")), "1");
}

TEST(DrawTable, ReadsBackWhatWasInsertedNewestFirst) {
    auto draws = testing::sampleDraws(5);
    TempDatabase temp(draws);
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).value(), draws);
    auto latest = readDraws(temp.db(), 2).value();
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0], draws[0]);
}

TEST(DrawTable, ADuplicateIssueStoresNothingOfTheBatch) {
    TempDatabase temp(testing::sampleDraws(2));
    auto batch = testing::sampleDraws(3, 2021001);
    batch.push_back(testing::sampleDraws(1, 2020001).front());
    EXPECT_FALSE(insertDraws(temp.db(), batch));
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).value().size(), 2u);
}

}  // namespace
}  // namespace strikeout
