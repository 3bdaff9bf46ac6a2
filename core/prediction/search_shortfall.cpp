#include "core/prediction/search_shortfall.h"

#include <algorithm>
#include <limits>

#include "core/common/number_text.h"
#include "core/db/formula_table.h"
#include "core/prediction/page_choices.h"

namespace strikeout {
namespace {

// A threshold every stored statistic exceeds: the filter then lists every formula of its kind.
constexpr double kBelowAll = -std::numeric_limits<double>::max();

std::string criterionText(Comparison sign, double threshold) {
    return std::string(textOf(kSignChoices, sign)) + realText(threshold);
}

}  // namespace

Result<SearchShortfall> searchShortfall(Database& db, Ball ball, const CandidateFilter& filter,
                                        const SearchOutcome& outcome) {
    CandidateFilter everyOne;
    everyOne.kind = filter.kind;
    everyOne.accuracySign = Comparison::Greater;
    everyOne.accuracy = kBelowAll;
    everyOne.longestSign = Comparison::Greater;
    everyOne.longest = kBelowAll;
    CandidateCursor cursor(db, ball == Ball::Blue, everyOne);
    SearchShortfall shortfall;
    long long meetAccuracy = 0;
    long long meetBoth = 0;
    auto more = cursor.next();
    for (; more && *more; more = cursor.next()) {
        const CandidateRow row = cursor.row();
        ++shortfall.ofKind;
        if (!satisfies(row.accuracy, filter.accuracySign, filter.accuracy)) {
            continue;
        }
        ++meetAccuracy;
        if (filter.meets(row.accuracy, row.longestRight, row.longestWrong)) {
            ++meetBoth;
        }
    }
    if (!more) {
        return Error{more.error()};
    }
    shortfall.byAccuracy = shortfall.ofKind - meetAccuracy;
    shortfall.byLongest = meetAccuracy - meetBoth;
    shortfall.byForward = std::max(0LL, meetBoth - outcome.candidates);
    shortfall.byRecentRun = std::max(0LL, outcome.candidates - outcome.passes);
    return shortfall;
}

std::string shortfallText(const SearchShortfall& shortfall, const SearchSettings& settings) {
    const FormulaKind kind = settings.kind();
    std::string text = "没有公式通过：";
    if (shortfall.ofKind == 0) {
        return text + "公式库里没有" + std::string(kindName(kind)) + "公式";
    }
    text +=
        "公式库有" + std::string(kindName(kind)) + "公式 " + integerText(shortfall.ofKind) + " 条";
    auto left = [&text](const std::string& criterion, long long count) {
        if (count > 0) {
            text += "，" + criterion + " 排除 " + integerText(count) + " 条";
        }
    };
    if (settings.criteria) {
        const CandidateFilter& filter = *settings.criteria;
        left("准确率" + criterionText(filter.accuracySign, filter.accuracy), shortfall.byAccuracy);
        left(std::string(textOf(kLongestRunChoices, filter.longestRun)) +
                 criterionText(filter.longestSign, filter.longest),
             shortfall.byLongest);
        left("加入后记录", shortfall.byForward);
    }
    left("当前" + std::string(textOf(kRunKindChoices, settings.runKind)) + "不足 " +
             integerText(settings.count) + " 期",
         shortfall.byRecentRun);
    return text;
}

}  // namespace strikeout
