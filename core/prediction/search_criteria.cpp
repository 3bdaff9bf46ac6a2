#include "core/prediction/search_criteria.h"

#include "core/common/half_width.h"
#include "core/common/number_text.h"

namespace strikeout {
namespace {

constexpr std::string_view kNoCandidate = "，没有公式符合条件";

// A number as a statement of the criteria reads it: blanks around it are harmless.
std::optional<double> numberOf(std::string_view typed) {
    std::string plain;
    std::string_view text = halfWidth(typed, plain);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return parseReal(text);
}

// The forward criterion's least number of calls: a whole number from 0.
std::optional<long long> callsOf(std::string_view text) {
    const auto number = numberOf(text);
    if (!number || *number < 0 || *number > 1e15 ||
        *number != static_cast<double>(static_cast<long long>(*number))) {
        return std::nullopt;
    }
    return static_cast<long long>(*number);
}

CriteriaFault notANumber(CriteriaField field, std::string_view name, std::string_view text) {
    return {field,
            std::string(name) + "“" + std::string(text) + "”不是数字" + std::string(kNoCandidate)};
}

}  // namespace

std::variant<CandidateFilter, CriteriaFault> readCriteria(const CriteriaTexts& texts) {
    const auto accuracySign = choiceOf(kSignChoices, texts.accuracySign);
    const auto longestRun = choiceOf(kLongestRunChoices, texts.longestRun);
    const auto longestSign = choiceOf(kSignChoices, texts.longestSign);
    const auto forwardSign = choiceOf(kSignChoices, texts.forwardSign);
    // A residue or block kill is named with its width ("路5", "段4").
    const auto kind = kindOfName(texts.kind);
    if (!accuracySign || !longestRun || !longestSign || !forwardSign || !kind) {
        return CriteriaFault{CriteriaField::List, std::string(kUnknownCriteriaText)};
    }
    CandidateFilter filter;
    filter.kind = *kind;
    filter.accuracySign = *accuracySign;
    filter.longestRun = *longestRun;
    filter.longestSign = *longestSign;
    filter.forwardSign = *forwardSign;
    if (const auto accuracy = numberOf(texts.accuracy)) {
        filter.accuracy = *accuracy;
    } else {
        return notANumber(CriteriaField::Accuracy, "准确率", texts.accuracy);
    }
    if (const auto longest = numberOf(texts.longest)) {
        filter.longest = *longest;
    } else {
        return notANumber(CriteriaField::Longest,
                          std::string(textOf(kLongestRunChoices, *longestRun)) + "的值",
                          texts.longest);
    }
    if (!texts.forwardMinCalls.empty()) {
        filter.forwardMinCalls = callsOf(texts.forwardMinCalls);
        if (!filter.forwardMinCalls) {
            return CriteriaFault{CriteriaField::ForwardMinCalls,
                                 "加入后次数“" + std::string(texts.forwardMinCalls) +
                                     "”不是 0 或更大的整数" + std::string(kNoCandidate)};
        }
    }
    if (!texts.forwardAccuracy.empty()) {
        filter.forwardAccuracy = numberOf(texts.forwardAccuracy);
        if (!filter.forwardAccuracy) {
            return notANumber(CriteriaField::ForwardAccuracy, "加入后准确率",
                              texts.forwardAccuracy);
        }
    }
    return filter;
}

std::string_view initialAccuracyText(Ball ball) {
    return ball == Ball::Red ? "81.81" : "93.75";
}

}  // namespace strikeout
