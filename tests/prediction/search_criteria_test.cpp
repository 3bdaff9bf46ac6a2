#include "core/prediction/search_criteria.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

SearchCriteria criteria(Ball ball, const char* sign, const char* accuracy, const char* longest,
                        const char* sign1, const char* value) {
    return SearchCriteria{ball, sign, accuracy, longest, sign1, value};
}

TEST(SearchCriteria, StatementsAndTheirBoundQueries) {
    const struct {
        SearchCriteria criteria;
        const char* statement;
        const char* sql;
        double accuracy;
        double value;
    } cases[] = {
        {criteria(Ball::Red, ">", "81.81", "最高连对", ">", "0"),
         "select * from gs where 准确率>81.81 and 最高连对>0",
         "SELECT 公式, 准确率, 最高连对, 最高连错 FROM gs WHERE 准确率 > ? AND 最高连对 > ? "
         "ORDER BY id",
         81.81, 0},
        {criteria(Ball::Red, ">", "81.81", "最高连错", "<", "3"),
         "select * from gs where 准确率>81.81 and 最高连错<3",
         "SELECT 公式, 准确率, 最高连对, 最高连错 FROM gs WHERE 准确率 > ? AND 最高连错 < ? "
         "ORDER BY id",
         81.81, 3},
        {criteria(Ball::Blue, ">", "93.75", "最高连错", "<", "3"),
         "select * from gs where zql>93.75 and zglc<3 order by dqld desc",
         "SELECT 公式, zql, zgld, zglc FROM gs WHERE zql > ? AND zglc < ? ORDER BY dqld DESC, id",
         93.75, 3},
        {criteria(Ball::Blue, "=", "100", "最高连对", "=", " 2 "),
         "select * from gs where zql=100 and zgld= 2  order by dqld desc",
         "SELECT 公式, zql, zgld, zglc FROM gs WHERE zql = ? AND zgld = ? ORDER BY dqld DESC, id",
         100, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(criteriaStatement(c.criteria), c.statement);
        const auto query = criteriaQuery(c.criteria);
        ASSERT_TRUE(query) << c.statement;
        EXPECT_EQ(query->sql, c.sql);
        EXPECT_EQ(query->params, (SqlParams{c.accuracy, c.value}));
    }
}

TEST(SearchCriteria, TextsTheDatabaseWouldRejectGiveNoQuery) {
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
        EXPECT_FALSE(criteriaQuery(c)) << criteriaStatement(c);
    }
    // Blue takes the wrong-run column for any text but 最高连对, as its statement does.
    EXPECT_TRUE(criteriaQuery(criteria(Ball::Blue, ">", "1", "", ">", "0")));
}

}  // namespace
}  // namespace strikeout
