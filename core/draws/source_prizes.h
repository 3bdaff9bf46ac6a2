#pragma once
// How a results source's prize fields become a prize row, the same for every source: the
// amount paid per ticket, money written with thousands commas, and the rules that make a row
// say only what is known. Unknown is nullopt, never 0. A field that is no whole number, or a
// value no draw can have paid (prize_check.h), is not taken: the row holds it as unknown and the
// field is named, so that one bad field costs neither the draw nor the rest of its prizes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/prize_check.h"
#include "core/db/prize_table.h"

namespace strikeout {

// A prize field a source gave that was not taken.
struct RefusedPrize {
    std::string field;   // "三等奖奖金"
    std::string value;   // as the source gave it
    std::string reason;  // "不是整数", "多于售出的注数", …

    bool operator==(const RefusedPrize&) const = default;
};

// The prize fields of one draw, read one by one into the row that is stored.
class PrizeReading {
public:
    explicit PrizeReading(std::string issue);
    // Sales, pool or a grade's count (`field` as in prize_check.h): a whole number of 元 or
    // tickets. Empty text is unknown.
    void money(int field, std::string_view text);
    // What each winning ticket of `grade` was paid, perhaps with the bonus it includes.
    void amount(int grade, std::string_view text);
    // The row as it is stored (see storedPrizes), every value refused left unknown; nullopt
    // when nothing is left. Each field refused is added to `refused`, in field order.
    std::optional<DrawPrizes> finish(std::vector<RefusedPrize>& refused);

private:
    void refuse(int field, std::string reason);

    DrawPrizes row_;
    std::array<std::string, kPrizeFields> given_;
    std::array<std::string, kPrizeFields> refused_;  // the reason, per field
};

// A whole number of 元 or tickets: digits, with or without thousands commas ("1,276,883,761").
// Empty text is unknown (nullopt); anything else sets `readable` to false.
std::optional<std::int64_t> moneyValue(std::string_view text, bool& readable);

// The amount paid per winning ticket: a whole number, or one annotated with the bonus it
// includes — "6250000（含加奖1250000）" or "…（含派奖…）" was paid 6250000; a bonus larger than
// the amount cannot be. Empty is unknown; anything else sets `readable` to false.
std::optional<std::int64_t> paidAmount(std::string_view text, bool& readable);

// The row as it is stored, or nullopt when it carries no prize data at all:
// - every value the source gave is 0 (or it gave none): no prize data was published;
// - a grade nobody won (count 0 or unknown) has no amount: no ticket was paid one;
// - an amount of 0 beside winners is a gap of the source: unknown.
std::optional<DrawPrizes> storedPrizes(DrawPrizes prizes);

// Whether two rows agree on every value both give (issue, source and time read aside).
bool prizesAgree(const DrawPrizes& a, const DrawPrizes& b);

// Gives `row` every value it lacks that `other` gives (of two rows that agree); whether any
// value was filled. A value the row holds is never changed.
bool fillUnknown(DrawPrizes& row, const DrawPrizes& other);

}  // namespace strikeout
