#include "core/db/prize_check.h"

#include <algorithm>
#include <initializer_list>

namespace strikeout {
namespace {

bool within(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

}  // namespace

std::optional<std::int64_t>& prizeValue(DrawPrizes& row, int field) {
    if (field == 0) {
        return row.sales;
    }
    if (field == 1) {
        return row.pool;
    }
    GradePrize& grade = field < addOnCountField(1)
                            ? row.grades[static_cast<std::size_t>(field / 2 - 1)]
                            : row.addOn[static_cast<std::size_t>((field - addOnCountField(1)) / 2)];
    return field % 2 == 0 ? grade.count : grade.amount;
}

const std::optional<std::int64_t>& prizeValue(const DrawPrizes& row, int field) {
    return prizeValue(const_cast<DrawPrizes&>(row), field);
}

std::string prizeFieldName(int field, const Game& game) {
    if (field == 0) {
        return "销售额";
    }
    if (field == 1) {
        return "奖池";
    }
    const bool addOn = field >= addOnCountField(1);
    const int grade = addOn ? (field - addOnCountField(1)) / 2 + 1 : field / 2;
    std::string_view name;
    for (auto rule = game.prizeRules.rbegin(); rule != game.prizeRules.rend() && name.empty();
         ++rule) {
        name = rule->gradeNames[static_cast<std::size_t>(grade - 1)];
    }
    return std::string(name) + (addOn ? "追加" : "") + (field % 2 == 0 ? "注数" : "奖金");
}

std::string_view prizeFaultText(PrizeFault fault) {
    switch (fault) {
        case PrizeFault::OutOfRange:
            return "超出合理范围";
        case PrizeFault::MoreThanSold:
            return "多于售出的注数";
        case PrizeFault::PaidToNobody:
            return "无人中奖却有奖金";
        case PrizeFault::NotFixedAmount:
            return "不是规定的奖金";
        case PrizeFault::NoSuchGrade:
            return "该期没有这个奖级";
        case PrizeFault::NotAddOnShare:
            return "不是该奖级奖金的 80%";
    }
    return {};
}

std::vector<PrizeValueFault> prizeFaults(const DrawPrizes& row, const Game& game,
                                         std::optional<std::int64_t> poolBefore) {
    std::vector<PrizeValueFault> faults;
    auto check = [&faults](int field, bool good, PrizeFault fault) {
        if (!good) {
            faults.push_back({field, fault});
        }
    };
    if (row.sales) {
        check(0, within(*row.sales, 0, kMostMoney), PrizeFault::OutOfRange);
    }
    if (row.pool) {
        check(1, within(*row.pool, 0, kMostMoney), PrizeFault::OutOfRange);
    }
    const PrizeRule* rule = prizeRuleAt(game, row.issue);
    const bool salesKnown = row.sales && within(*row.sales, 1, kMostMoney);
    const std::int64_t price = game.ticketPrice;
    // Winners and amount of one grade or its 追加; `fixed` lists the amounts it may pay (none: a
    // floating grade).
    auto judge = [&](const GradePrize& grade, int countAt, int amountAt,
                     std::initializer_list<std::int64_t> fixed) {
        if (grade.count) {
            if (salesKnown && *grade.count >= 0) {
                check(countAt, *grade.count <= *row.sales / price, PrizeFault::MoreThanSold);
            } else {
                check(countAt, within(*grade.count, 0, kMostMoney / price), PrizeFault::OutOfRange);
            }
        }
        if (!grade.amount) {
            return;
        }
        if (grade.count == 0) {
            check(amountAt, false, PrizeFault::PaidToNobody);
        } else if (fixed.size() > 0) {
            check(amountAt, std::find(fixed.begin(), fixed.end(), *grade.amount) != fixed.end(),
                  PrizeFault::NotFixedAmount);
        } else {
            check(amountAt, within(*grade.amount, 1, kMostPaid), PrizeFault::OutOfRange);
        }
    };
    auto noValues = [&](const GradePrize& grade, int countAt, int amountAt) {
        check(countAt, !grade.count, PrizeFault::NoSuchGrade);
        check(amountAt, !grade.amount, PrizeFault::NoSuchGrade);
    };
    for (int g = 1; g <= kMostPrizeGrades; ++g) {
        const GradePrize& grade = row.grade(g);
        const auto i = static_cast<std::size_t>(g - 1);
        if (rule == nullptr) {
            judge(grade, countField(g), amountField(g), {});
        } else if (g > rule->grades) {
            noValues(grade, countField(g), amountField(g));
        } else if (rule->floating(g)) {
            judge(grade, countField(g), amountField(g), {});
        } else if (rule->richPool == 0) {
            judge(grade, countField(g), amountField(g), {rule->fixedAmounts[i]});
        } else if (poolBefore) {
            judge(grade, countField(g), amountField(g),
                  {*poolBefore >= rule->richPool ? rule->richAmounts[i] : rule->fixedAmounts[i]});
        } else {
            judge(grade, countField(g), amountField(g),
                  {rule->fixedAmounts[i], rule->richAmounts[i]});
        }
    }
    for (int g = 1; g <= 2; ++g) {
        const GradePrize& addOn = row.addOn[static_cast<std::size_t>(g - 1)];
        if (game.addOnPrice == 0) {
            noValues(addOn, addOnCountField(g), addOnAmountField(g));
            continue;
        }
        judge(addOn, addOnCountField(g), addOnAmountField(g), {});
        const auto& base = row.grade(g).amount;
        if (addOn.amount && base && addOn.count != 0 && within(*addOn.amount, 1, kMostPaid)) {
            // 5 × (追加 − 80 % of the base), so that the 1 元 either way stays whole.
            const std::int64_t off = 5 * *addOn.amount - 4 * *base;
            check(addOnAmountField(g), off >= -5 && off <= 5, PrizeFault::NotAddOnShare);
        }
    }
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const PrizeValueFault& a, const PrizeValueFault& b) { return a.field < b.field; });
    return faults;
}

}  // namespace strikeout
