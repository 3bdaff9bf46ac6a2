#include "core/db/prize_check.h"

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
    GradePrize& grade = row.grades[static_cast<std::size_t>(field / 2 - 1)];
    return field % 2 == 0 ? grade.count : grade.amount;
}

const std::optional<std::int64_t>& prizeValue(const DrawPrizes& row, int field) {
    return prizeValue(const_cast<DrawPrizes&>(row), field);
}

std::string prizeFieldName(int field) {
    if (field == 0) {
        return "销售额";
    }
    if (field == 1) {
        return "奖池";
    }
    return std::string(kPrizeGradeNames[static_cast<std::size_t>(field / 2 - 1)]) +
           (field % 2 == 0 ? "注数" : "奖金");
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
    }
    return {};
}

std::vector<PrizeValueFault> prizeFaults(const DrawPrizes& row) {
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
    const bool salesKnown = row.sales && within(*row.sales, 1, kMostMoney);
    for (int g = 1; g <= kPrizeGrades; ++g) {
        const GradePrize& grade = row.grade(g);
        if (grade.count) {
            if (salesKnown && *grade.count >= 0) {
                check(countField(g), *grade.count <= *row.sales / kTicketPrice,
                      PrizeFault::MoreThanSold);
            } else {
                check(countField(g), within(*grade.count, 0, kMostMoney / kTicketPrice),
                      PrizeFault::OutOfRange);
            }
        }
        if (!grade.amount) {
            continue;
        }
        const std::int64_t fixed = kFixedPrizeAmounts[static_cast<std::size_t>(g - 1)];
        if (grade.count == 0) {
            check(amountField(g), false, PrizeFault::PaidToNobody);
        } else if (fixed > 0) {
            check(amountField(g), *grade.amount == fixed, PrizeFault::NotFixedAmount);
        } else {
            check(amountField(g), within(*grade.amount, 1, kMostPaid), PrizeFault::OutOfRange);
        }
    }
    return faults;
}

}  // namespace strikeout
