#include "core/prediction/search_criteria.h"

#include <algorithm>

#include "core/common/number_text.h"

namespace strikeout {
namespace {

// Where the two pages differ: the statistics columns they filter on and their order.
struct PageColumns {
    const char* accuracy;
    const char* longestRight;
    const char* longestWrong;
    const char* orderBy;  // the statement's own order, as the player reads it
};

constexpr PageColumns kRedColumns{"准确率", "最高连对", "最高连错", ""};
constexpr PageColumns kBlueColumns{"zql", "zgld", "zglc", " order by dqld desc"};

const PageColumns& columnsOf(Ball ball) {
    return ball == Ball::Red ? kRedColumns : kBlueColumns;
}

// Red filters on the item text itself, which must be a column; blue takes the right-run column
// for "最高连对" and the wrong-run column for anything else.
std::optional<std::string> longestRunColumn(const SearchCriteria& criteria) {
    if (criteria.ball == Ball::Blue) {
        return std::string(criteria.longestRun == kLongestRunTexts[0] ? kBlueColumns.longestRight
                                                                      : kBlueColumns.longestWrong);
    }
    if (std::find(kLongestRunTexts.begin(), kLongestRunTexts.end(), criteria.longestRun) ==
        kLongestRunTexts.end()) {
        return std::nullopt;
    }
    return criteria.longestRun;
}

bool isSign(std::string_view text) {
    return std::find(kSignTexts.begin(), kSignTexts.end(), text) != kSignTexts.end();
}

// The comparison of a sign of kSignTexts.
std::optional<Comparison> comparisonOf(std::string_view text) {
    constexpr Comparison kComparisons[] = {Comparison::Greater, Comparison::Less,
                                           Comparison::Equal};
    for (std::size_t i = 0; i < kSignTexts.size(); ++i) {
        if (text == kSignTexts[i]) {
            return kComparisons[i];
        }
    }
    return std::nullopt;
}

// The SQL the player's number text stood for: blanks around it are harmless.
std::optional<double> numberOf(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return parseReal(text);
}

}  // namespace

std::string_view initialAccuracyText(Ball ball) {
    return ball == Ball::Red ? "81.81" : "93.75";
}

std::string criteriaStatement(const SearchCriteria& criteria) {
    const PageColumns& columns = columnsOf(criteria.ball);
    const std::string longest =
        criteria.ball == Ball::Red ? criteria.longestRun : *longestRunColumn(criteria);
    return std::string("select * from gs where ") + columns.accuracy + criteria.sign +
           criteria.accuracy + " and " + longest + criteria.sign1 + criteria.longestValue +
           columns.orderBy;
}

std::optional<CandidateFilter> candidateFilter(const SearchCriteria& criteria) {
    const auto longest = longestRunColumn(criteria);
    const auto accuracy = numberOf(criteria.accuracy);
    const auto value = numberOf(criteria.longestValue);
    const auto sign = comparisonOf(criteria.sign);
    const auto sign1 = comparisonOf(criteria.sign1);
    if (!longest || !accuracy || !value || !sign || !sign1) {
        return std::nullopt;
    }
    const PageColumns& columns = columnsOf(criteria.ball);
    return CandidateFilter{criteria.ball == Ball::Blue,      *sign,  *accuracy,
                           *longest == columns.longestRight, *sign1, *value};
}

std::string criteriaFault(const SearchCriteria& criteria) {
    if (!numberOf(criteria.accuracy)) {
        return "准确率“" + criteria.accuracy + "”不是数字，没有公式符合条件";
    }
    if (!numberOf(criteria.longestValue)) {
        return criteria.longestRun + "的值“" + criteria.longestValue +
               "”不是数字，没有公式符合条件";
    }
    if (!longestRunColumn(criteria) || !isSign(criteria.sign) || !isSign(criteria.sign1)) {
        return "搜索条件无法识别，没有公式符合条件";
    }
    return {};
}

}  // namespace strikeout
