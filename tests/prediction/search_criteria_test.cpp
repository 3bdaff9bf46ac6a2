#include "core/prediction/search_criteria.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

SearchCriteria criteria(Ball ball, const char* sign, const char* accuracy, const char* longest,
                        const char* sign1, const char* value) {
    return SearchCriteria{ball, sign, accuracy, longest, sign1, value};
}

TEST(SearchCriteria, StatementsAndTheirFilters) {
    const struct {
        SearchCriteria criteria;
        const char* statement;
        CandidateFilter filter;
    } cases[] = {
        {criteria(Ball::Red, ">", "81.81", "最高连对", ">", "0"),
         "select * from gs where 准确率>81.81 and 最高连对>0",
         {false, Comparison::Greater, 81.81, true, Comparison::Greater, 0}},
        {criteria(Ball::Red, ">", "81.81", "最高连错", "<", "3"),
         "select * from gs where 准确率>81.81 and 最高连错<3",
         {false, Comparison::Greater, 81.81, false, Comparison::Less, 3}},
        {criteria(Ball::Blue, ">", "93.75", "最高连错", "<", "3"),
         "select * from gs where zql>93.75 and zglc<3 order by dqld desc",
         {true, Comparison::Greater, 93.75, false, Comparison::Less, 3}},
        {criteria(Ball::Blue, "=", "100", "最高连对", "=", " 2 "),
         "select * from gs where zql=100 and zgld= 2  order by dqld desc",
         {true, Comparison::Equal, 100, true, Comparison::Equal, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(criteriaStatement(c.criteria), c.statement);
        const auto filter = candidateFilter(c.criteria);
        ASSERT_TRUE(filter) << c.statement;
        EXPECT_EQ(filter->blue, c.filter.blue) << c.statement;
        EXPECT_EQ(filter->accuracySign, c.filter.accuracySign) << c.statement;
        EXPECT_EQ(filter->accuracy, c.filter.accuracy) << c.statement;
        EXPECT_EQ(filter->longestRight, c.filter.longestRight) << c.statement;
        EXPECT_EQ(filter->longestSign, c.filter.longestSign) << c.statement;
        EXPECT_EQ(filter->longest, c.filter.longest) << c.statement;
    }
}

TEST(SearchCriteria, TextsTheDatabaseWouldRejectGiveNoFilter) {
    const SearchCriteria rejected[] = {
        criteria(Ball::Red, ">", "abc", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "81.81 or 1=1", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "81.81", "最高连对", ">", "x"),
        criteria(Ball::Red, "", "81.81", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "81.81", "最高连对", ">=", "0"),
        criteria(Ball::Red, ">", "81.81", "id", ">", "0"),
        criteria(Ball::Blue, ">", "93.75'", "最高连对", ">", "0"),
    };
    for (const auto& c : rejected) {
        EXPECT_FALSE(candidateFilter(c)) << criteriaStatement(c);
    }
    // Blue takes the wrong-run column for any text but 最高连对, as its statement does.
    const auto blue = candidateFilter(criteria(Ball::Blue, ">", "1", "", ">", "0"));
    ASSERT_TRUE(blue);
    EXPECT_FALSE(blue->longestRight);
}

}  // namespace
}  // namespace strikeout
