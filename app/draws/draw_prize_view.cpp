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

DrawPrizeView drawPrizeView(const std::optional<DrawPrizes>& prizes) {
    DrawPrizeView view;
    if (!prizes) {
        view.summary = kNoPrizeData;
        return view;
    }
    auto money = [](const std::optional<std::int64_t>& value) {
        return value ? groupedNumber(*value) + " 元" : std::string(kUnpublished);
    };
    view.summary = "销售额：" + money(prizes->sales) + "\n奖池：" + money(prizes->pool);
    const bool occasionalPaid = paysOccasionalGrade(&*prizes);
    for (int g = 1; g <= kPrizeGrades; ++g) {
        if (g == kOccasionalGrade && !occasionalPaid) {
            continue;
        }
        const GradePrize& grade = prizes->grade(g);
        // Nobody won it: no ticket was paid, there is no amount to wait for.
        const bool nobody = grade.count == 0;
        view.rows.push_back({kPrizeGradeNames[static_cast<std::size_t>(g - 1)], known(grade.count),
                             nobody ? std::string(kNobodyWon) : known(grade.amount)});
    }
    return view;
}

}  // namespace strikeout
