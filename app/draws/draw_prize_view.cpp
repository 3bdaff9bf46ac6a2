#include "app/draws/draw_prize_view.h"

#include "core/common/number_text.h"
#include "core/prizes/prize_rules.h"

namespace strikeout {
namespace {

std::string known(const std::optional<std::int64_t>& value) {
    return value ? groupedNumber(*value) : std::string(kUnpublished);
}

}  // namespace

std::string groupedNumber(std::int64_t value) {
    return groupedInteger(value);
}

DrawPrizeView drawPrizeView(const std::optional<DrawPrizes>& prizes, const Game& game) {
    DrawPrizeView view;
    if (!prizes) {
        view.summary = kNoPrizeData;
        return view;
    }
    auto money = [](const std::optional<std::int64_t>& value) {
        return value ? groupedNumber(*value) + " 元" : std::string(kUnpublished);
    };
    view.summary = "销售额：" + money(prizes->sales) + "\n奖池：" + money(prizes->pool);
    const PrizeRule* rule = prizeRuleAt(game, prizes->issue);
    if (rule == nullptr) {
        view.summary += "\n" + noPrizeRuleText();
        return view;
    }
    const bool occasionalPaid = paysOccasionalGrade(*rule, &*prizes);
    const auto addRow = [&view](std::string name, const GradePrize& grade) {
        // Nobody won it: no ticket was paid, there is no amount to wait for.
        const bool nobody = grade.count == 0;
        view.rows.push_back({std::move(name), known(grade.count),
                             nobody ? std::string(kNobodyWon) : known(grade.amount)});
    };
    for (int g = 1; g <= rule->grades; ++g) {
        if (g == rule->occasionalGrade && !occasionalPaid) {
            continue;
        }
        const std::string name(rule->gradeNames[static_cast<std::size_t>(g - 1)]);
        addRow(name, prizes->grade(g));
        if (game.addOnPrice > 0 && g <= 2) {
            // Under its grade, as the results sites list it; the grade's name would not fit.
            addRow("追加", prizes->addOn[static_cast<std::size_t>(g - 1)]);
        }
    }
    return view;
}

}  // namespace strikeout
