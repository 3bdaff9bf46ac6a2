#pragma once
// The criteria of a formula search: which library rows are candidates, by their stored
// accuracy and one longest run. The player's texts choose a sign and a column from fixed lists
// and give two numbers; they become a CandidateFilter of the formula table, whose query binds
// the numbers, so nothing the player types becomes SQL.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/db/formula_table.h"
#include "core/prediction/ball.h"

namespace strikeout {

// The item texts of 组合框_符号 and 组合框_符号1, 组合框_对错 and 组合框_最高对错, in list order.
inline constexpr std::array<std::string_view, 3> kSignTexts = {">", "<", "="};
inline constexpr std::array<std::string_view, 2> kRunKindTexts = {"连对", "连错"};
inline constexpr std::array<std::string_view, 2> kLongestRunTexts = {"最高连对", "最高连错"};

struct SearchCriteria {
    Ball ball = Ball::Red;
    std::string sign = ">";               // 组合框_符号
    std::string accuracy;                 // 编辑框_准确率
    std::string longestRun = "最高连对";  // 组合框_最高对错
    std::string sign1 = ">";              // 组合框_符号1
    std::string longestValue = "0";       // 编辑框_最高对错
};

// The page's initial accuracy text: 81.81 on the red page, 93.75 on the blue page.
std::string_view initialAccuracyText(Ball ball);

// The criterion as the player reads it, e.g. "select * from gs where 准确率>81.81 and 最高连对>0".
std::string criteriaStatement(const SearchCriteria& criteria);

// The filter of the candidates; nullopt when the statement could not be run (a sign or a
// column not in its list, an accuracy or a value that is not a number).
std::optional<CandidateFilter> candidateFilter(const SearchCriteria& criteria);

// Why candidateFilter gives nothing, in the player's words; empty when it gives a filter.
std::string criteriaFault(const SearchCriteria& criteria);

}  // namespace strikeout
