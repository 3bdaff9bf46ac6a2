#include "core/prediction/search_criteria.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

// The criteria as the page's controls give them.
SearchCriteria criteria(Ball ball, const char* sign, const char* accuracy, const char* longest,
                        const char* sign1, const char* value) {
    auto parsed = criteriaFromTexts(ball, sign, accuracy, longest, sign1, value);
    EXPECT_TRUE(parsed) << sign << " " << longest << " " << sign1;
    return parsed ? *parsed : SearchCriteria{};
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

TEST(SearchCriteria, TheForwardRecordCriterionIsTypedAndCheckedLikeTheOthers) {
    SearchCriteria asked = criteria(Ball::Blue, ">", "93.75", "最高连对", ">", "0");
    asked.forwardMinCalls = "20";
    asked.forwardSign = Comparison::Greater;
    asked.forwardAccuracy = "93.75";
    EXPECT_EQ(criteriaStatement(asked),
              "select * from gs where zql>93.75 and zgld>0 and "
              "加入后>=20 and 加入后准确率>93.75 order by dqld desc");
    auto filter = candidateFilter(asked);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->forwardMinCalls, 20);
    EXPECT_EQ(filter->forwardAccuracy, 93.75);
    EXPECT_EQ(filter->forwardSign, Comparison::Greater);
    // Not asked: no forward criterion at all.
    filter = candidateFilter(criteria(Ball::Red, ">", "81.81", "最高连对", ">", "0"));
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->forwardMinCalls);
    EXPECT_FALSE(filter->forwardAccuracy);

    const struct {
        const char* calls;
        const char* accuracy;
        const char* fault;
    } faults[] = {
        {"x", "", "加入后次数“x”不是 0 或更大的整数，没有公式符合条件"},
        {"-1", "", "加入后次数“-1”不是 0 或更大的整数，没有公式符合条件"},
        {"2.5", "", "加入后次数“2.5”不是 0 或更大的整数，没有公式符合条件"},
        {"", "90 or 1=1", "加入后准确率“90 or 1=1”不是数字，没有公式符合条件"},
    };
    for (const auto& c : faults) {
        SearchCriteria wrong = asked;
        wrong.forwardMinCalls = c.calls;
        wrong.forwardAccuracy = c.accuracy;
        EXPECT_FALSE(candidateFilter(wrong)) << c.fault;
        EXPECT_EQ(criteriaFault(wrong), c.fault);
    }
}

TEST(SearchCriteria, TextsTheDatabaseWouldRejectGiveNoFilter) {
    const SearchCriteria rejected[] = {
        criteria(Ball::Red, ">", "abc", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "81.81 or 1=1", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "", "最高连对", ">", "0"),
        criteria(Ball::Red, ">", "81.81", "最高连对", ">", "x"),
        criteria(Ball::Blue, ">", "93.75'", "最高连对", ">", "0"),
    };
    for (const auto& c : rejected) {
        EXPECT_FALSE(candidateFilter(c)) << criteriaStatement(c);
        EXPECT_NE(criteriaFault(c), "") << criteriaStatement(c);
    }
    EXPECT_EQ(criteriaFault(criteria(Ball::Blue, ">", "1", "最高连错", ">", "x")),
              "最高连错的值“x”不是数字，没有公式符合条件");
}

TEST(SearchCriteria, ListTextsThatAreNoItemGiveNoCriteria) {
    const struct {
        const char* sign;
        const char* longest;
        const char* sign1;
    } unknown[] = {
        {"", "最高连对", ">"}, {">=", "最高连对", ">"}, {">", "id", ">"},
        {">", "", ">"},        {">", "最高连对", ">="}, {">", "连对", "<"},
    };
    for (const auto& c : unknown) {
        for (Ball ball : {Ball::Red, Ball::Blue}) {
            const auto parsed = criteriaFromTexts(ball, c.sign, "81.81", c.longest, c.sign1, "0");
            ASSERT_FALSE(parsed) << c.sign << c.longest << c.sign1;
            EXPECT_EQ(parsed.error(), kUnknownCriteriaText);
        }
    }
}

TEST(PageChoices, EveryItemTextStandsForItsOwnValue) {
    EXPECT_EQ(choiceOf(kSignChoices, "<"), Comparison::Less);
    EXPECT_EQ(choiceOf(kRunKindChoices, "连错"), RunKind::Wrong);
    EXPECT_EQ(choiceOf(kLongestRunChoices, "最高连错"), RunKind::Wrong);
    EXPECT_EQ(choiceOf(kBlueModeChoices, "大小"), BlueMode::Size);
    EXPECT_EQ(choiceOf(kRunKindChoices, "最高连对"), std::nullopt);
    EXPECT_EQ(choiceOf(kBlueModeChoices, ""), std::nullopt);
    EXPECT_EQ(textOf(kLongestRunChoices, RunKind::Right), "最高连对");
    EXPECT_EQ(kBlueModeTexts, (std::array<std::string_view, 3>{"单码", "单双", "大小"}));
}

}  // namespace
}  // namespace strikeout
