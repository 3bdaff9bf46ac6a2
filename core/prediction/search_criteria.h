#pragma once
// The criteria of a formula search: which library rows are candidates, by their stored
// accuracy and one longest run. The signs and the longest-run column are chosen from fixed
// lists (page_choices.h) and the two numbers are typed; they become a CandidateFilter of the
// formula table, whose query binds the numbers, so nothing the player types becomes SQL.

#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/db/formula_table.h"
#include "core/prediction/ball.h"
#include "core/prediction/page_choices.h"

namespace strikeout {

struct SearchCriteria {
    Ball ball = Ball::Red;
    Comparison sign = Comparison::Greater;   // 组合框_符号
    std::string accuracy;                    // 编辑框_准确率
    RunKind longestRun = RunKind::Right;     // 组合框_最高对错
    Comparison sign1 = Comparison::Greater;  // 组合框_符号1
    std::string longestValue = "0";          // 编辑框_最高对错
    // The forward record of the page's colour (the calls judged since the formula was added):
    // at least this many calls (empty: no criterion on it), and their exact accuracy compared
    // with a number (empty: none). A formula without a record meets neither.
    std::string forwardMinCalls{};
    Comparison forwardSign = Comparison::Greater;
    std::string forwardAccuracy{};
};

// Shown when a list of the criteria has no item chosen: nothing can be searched for.
inline constexpr std::string_view kUnknownCriteriaText = "搜索条件无法识别，没有公式符合条件";

// The criteria from the texts of the page's controls; fails with kUnknownCriteriaText when a
// list text is none of its items.
Result<SearchCriteria> criteriaFromTexts(Ball ball, std::string_view sign, std::string accuracy,
                                         std::string_view longestRun, std::string_view sign1,
                                         std::string longestValue);

// The page's initial accuracy text: 81.81 on the red page, 93.75 on the blue page.
std::string_view initialAccuracyText(Ball ball);

// The criterion as the player reads it, e.g. "select * from gs where 准确率>81.81 and 最高连对>0"
// (with " and 加入后>=20 and 加入后准确率>85" when the forward record is asked for).
std::string criteriaStatement(const SearchCriteria& criteria);

// The filter of the candidates; nullopt when the statement could not be run (an accuracy or a
// value that is not a number, or a forward call count that is not a whole number from 0).
std::optional<CandidateFilter> candidateFilter(const SearchCriteria& criteria);

// Why candidateFilter gives nothing, in the player's words; empty when it gives a filter.
std::string criteriaFault(const SearchCriteria& criteria);

}  // namespace strikeout
