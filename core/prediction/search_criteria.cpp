#include "core/prediction/search_criteria.h"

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

std::string longestRunColumn(const SearchCriteria& criteria) {
    const PageColumns& columns = columnsOf(criteria.ball);
    return criteria.longestRun == RunKind::Right ? columns.longestRight : columns.longestWrong;
}

std::string signText(Comparison sign) {
    return std::string(textOf(kSignChoices, sign));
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

// The forward criterion's minimum of calls: a whole number from 0; nullopt also when not given.
std::optional<long long> callsOf(std::string_view text) {
    const auto number = numberOf(text);
    if (!number || *number < 0 || *number > 1e15 ||
        *number != static_cast<double>(static_cast<long long>(*number))) {
        return std::nullopt;
    }
    return static_cast<long long>(*number);
}

// Texts of the forward criterion that cannot be compared; empty when both can (or are absent).
std::string forwardFault(const SearchCriteria& criteria) {
    if (!criteria.forwardMinCalls.empty() && !callsOf(criteria.forwardMinCalls)) {
        return "加入后次数“" + criteria.forwardMinCalls + "”不是 0 或更大的整数，没有公式符合条件";
    }
    if (!criteria.forwardAccuracy.empty() && !numberOf(criteria.forwardAccuracy)) {
        return "加入后准确率“" + criteria.forwardAccuracy + "”不是数字，没有公式符合条件";
    }
    return {};
}

}  // namespace

Result<SearchCriteria> criteriaFromTexts(Ball ball, std::string_view sign, std::string accuracy,
                                         std::string_view longestRun, std::string_view sign1,
                                         std::string longestValue) {
    const auto accuracySign = choiceOf(kSignChoices, sign);
    const auto longest = choiceOf(kLongestRunChoices, longestRun);
    const auto longestSign = choiceOf(kSignChoices, sign1);
    if (!accuracySign || !longest || !longestSign) {
        return Error{std::string(kUnknownCriteriaText)};
    }
    SearchCriteria criteria;
    criteria.ball = ball;
    criteria.sign = *accuracySign;
    criteria.accuracy = std::move(accuracy);
    criteria.longestRun = *longest;
    criteria.sign1 = *longestSign;
    criteria.longestValue = std::move(longestValue);
    return criteria;
}

std::string_view initialAccuracyText(Ball ball) {
    return ball == Ball::Red ? "81.81" : "93.75";
}

std::string criteriaStatement(const SearchCriteria& criteria) {
    const PageColumns& columns = columnsOf(criteria.ball);
    std::string forward;
    if (!criteria.forwardMinCalls.empty()) {
        forward += " and 加入后>=" + criteria.forwardMinCalls;
    }
    if (!criteria.forwardAccuracy.empty()) {
        forward += " and 加入后准确率" + signText(criteria.forwardSign) + criteria.forwardAccuracy;
    }
    return std::string("select * from gs where ") + columns.accuracy + signText(criteria.sign) +
           criteria.accuracy + " and " + longestRunColumn(criteria) + signText(criteria.sign1) +
           criteria.longestValue + forward + columns.orderBy;
}

std::optional<CandidateFilter> candidateFilter(const SearchCriteria& criteria) {
    const auto accuracy = numberOf(criteria.accuracy);
    const auto value = numberOf(criteria.longestValue);
    if (!accuracy || !value || !forwardFault(criteria).empty()) {
        return std::nullopt;
    }
    CandidateFilter filter;
    filter.blue = criteria.ball == Ball::Blue;
    filter.accuracySign = criteria.sign;
    filter.accuracy = *accuracy;
    filter.longestRight = criteria.longestRun == RunKind::Right;
    filter.longestSign = criteria.sign1;
    filter.longest = *value;
    if (!criteria.forwardMinCalls.empty()) {
        filter.forwardMinCalls = callsOf(criteria.forwardMinCalls);
    }
    filter.forwardSign = criteria.forwardSign;
    if (!criteria.forwardAccuracy.empty()) {
        filter.forwardAccuracy = numberOf(criteria.forwardAccuracy);
    }
    return filter;
}

std::string criteriaFault(const SearchCriteria& criteria) {
    if (!numberOf(criteria.accuracy)) {
        return "准确率“" + criteria.accuracy + "”不是数字，没有公式符合条件";
    }
    if (!numberOf(criteria.longestValue)) {
        return std::string(textOf(kLongestRunChoices, criteria.longestRun)) + "的值“" +
               criteria.longestValue + "”不是数字，没有公式符合条件";
    }
    return forwardFault(criteria);
}

}  // namespace strikeout
