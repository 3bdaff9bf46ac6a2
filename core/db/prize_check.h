#pragma once
// Whether the values of a prize row can be what a draw paid, by the prize rule in force at its
// issue. One rule for every way prize values come in (a results source, the prize file):
// - sales and pool are whole numbers of 元 from 0 to kMostMoney;
// - a grade's winners are a whole number no larger than the tickets sold (sales / 2 元; without
//   sales, no larger than kMostMoney / 2);
// - a grade nobody won (0 winners) paid no amount;
// - a fixed grade paid its fixed amount (under a rule with a rich tier: the amount of the tier of
//   the pool before the draw, either tier's when that pool is unknown); a floating one from 1 to
//   kMostPaid 元;
// - a grade the rule lacks, and 追加 in a game without it, have no values; 追加 of grades 1 and 2
//   paid 80 % of the grade's amount (within 1 元 either way).
// Without a rule held for the issue, only the ranges and the amounts paid to nobody are judged.
// Unknown values (nullopt) are not judged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/prize_table.h"

namespace strikeout {

inline constexpr std::int64_t kTicketPrice = 2;  // 元 a ticket
// Far above any draw's sales or pool (the largest known are below 3,000,000,000 元).
inline constexpr std::int64_t kMostMoney = 100'000'000'000;
// Far above any ticket's pay (the rules cap grade 1 at 10,000,000 元 before a bonus).
inline constexpr std::int64_t kMostPaid = 100'000'000;

// The values of a row by field, in the prize file's order: 0 sales, 1 pool, then the count and
// the amount of each grade (2 + 2 (g - 1) and 3 + 2 (g - 1) for grade g): the first game's 16
// fields, then grades 8 and 9 and the count and amount of 追加 of grades 1 and 2.
inline constexpr int kPrizeFields = 2 + 2 * kPrizeGrades;
inline constexpr int kAllPrizeFields = 2 + 2 * kMostPrizeGrades + 2 * 2;
inline constexpr int countField(int grade) {
    return 2 * grade;
}
inline constexpr int amountField(int grade) {
    return 2 * grade + 1;
}
inline constexpr int addOnCountField(int grade) {
    return 2 + 2 * kMostPrizeGrades + 2 * (grade - 1);
}
inline constexpr int addOnAmountField(int grade) {
    return addOnCountField(grade) + 1;
}
std::optional<std::int64_t>& prizeValue(DrawPrizes& row, int field);
const std::optional<std::int64_t>& prizeValue(const DrawPrizes& row, int field);
// "销售额", "奖池", "一等奖注数", "一等奖奖金", …, "一等奖追加注数"; grade 7 is the game's
// (双色球: 福运奖).
std::string prizeFieldName(int field, const Game& game = kShuangseqiu);

enum class PrizeFault {
    OutOfRange,      // below 0 or beyond the sane range
    MoreThanSold,    // more winners than tickets sold
    PaidToNobody,    // an amount beside 0 winners
    NotFixedAmount,  // a fixed grade's amount other than the rules'
    NoSuchGrade,     // a value of a grade (or of 追加) the rule does not have
    NotAddOnShare,   // a 追加 amount other than 80 % of the grade's
};
// Why the value cannot be, in a few Chinese words.
std::string_view prizeFaultText(PrizeFault fault);

struct PrizeValueFault {
    int field;
    PrizeFault fault;

    bool operator==(const PrizeValueFault&) const = default;
};

// The known values of the row that no draw of `game` can have paid, in field order; empty when
// every one can be. `poolBefore`: the pool before the draw, when known.
std::vector<PrizeValueFault> prizeFaults(const DrawPrizes& row, const Game& game = kShuangseqiu,
                                         std::optional<std::int64_t> poolBefore = std::nullopt);

}  // namespace strikeout
