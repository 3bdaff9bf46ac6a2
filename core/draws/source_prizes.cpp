#include "core/draws/source_prizes.h"

#include <string>

namespace strikeout {
namespace {

constexpr std::int64_t kLargest = 999'999'999'999'999;  // 15 digits, as the prize file allows

// The digits of `text` as a number; nullopt when it holds anything else or is too long.
std::optional<std::int64_t> digitsValue(std::string_view text) {
    if (text.empty() || text.size() > 15) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value <= kLargest ? std::optional(value) : std::nullopt;
}

// Whether `text` is digits in groups of three after the first (1–3 digits), joined by commas.
bool wellGrouped(std::string_view text) {
    std::size_t comma = text.find(',');
    if (comma == 0 || comma > 3) {
        return false;
    }
    while (comma != std::string_view::npos) {
        std::size_t next = text.find(',', comma + 1);
        std::size_t group = (next == std::string_view::npos ? text.size() : next) - comma - 1;
        if (group != 3) {
            return false;
        }
        comma = next;
    }
    return true;
}

std::optional<std::int64_t> unreadable(bool& readable) {
    readable = false;
    return std::nullopt;
}

// Digits, with or without thousands commas; nullopt for anything else.
std::optional<std::int64_t> wholeValue(std::string_view text) {
    if (text.find(',') == std::string_view::npos) {
        return digitsValue(text);
    }
    if (!wellGrouped(text)) {
        return std::nullopt;
    }
    std::string digits;
    for (char c : text) {
        if (c != ',') {
            digits += c;
        }
    }
    return digitsValue(digits);
}

// The reason a text is no amount; the amount otherwise. "6250000（含加奖1250000）": the leading
// number is what each ticket was paid, the bonus inside it; the note must be whole, and its
// bonus no larger than the amount, for the number to be trusted.
struct AmountText {
    std::optional<std::int64_t> value;
    std::string_view reason;  // when no value
};

AmountText readAmount(std::string_view text) {
    constexpr std::string_view kNotWhole = "不是整数";
    std::optional<std::int64_t> bonus;
    std::size_t end = text.find_first_not_of("0123456789,");
    if (end != std::string_view::npos) {
        std::string_view note = text.substr(end);
        constexpr std::string_view kOpen[] = {"（含加奖", "（含派奖"};
        constexpr std::string_view kClose = "）";
        for (std::string_view open : kOpen) {
            if (note.starts_with(open) && note.ends_with(kClose) &&
                note.size() > open.size() + kClose.size()) {
                bonus = digitsValue(
                    note.substr(open.size(), note.size() - open.size() - kClose.size()));
            }
        }
        if (!bonus) {
            return {std::nullopt, kNotWhole};
        }
        text = text.substr(0, end);
    }
    auto value = wholeValue(text);
    if (!value) {
        return {std::nullopt, kNotWhole};
    }
    if (bonus && *bonus > *value) {
        return {std::nullopt, "加奖多于奖金"};
    }
    return {value, {}};
}

bool allZero(const DrawPrizes& prizes) {
    auto zeroOrUnknown = [](const std::optional<std::int64_t>& value) {
        return !value || *value == 0;
    };
    if (!zeroOrUnknown(prizes.sales) || !zeroOrUnknown(prizes.pool)) {
        return false;
    }
    for (const GradePrize& grade : prizes.grades) {
        if (!zeroOrUnknown(grade.count) || !zeroOrUnknown(grade.amount)) {
            return false;
        }
    }
    return true;
}

bool agree(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
    return !a || !b || *a == *b;
}

bool fill(std::optional<std::int64_t>& value, const std::optional<std::int64_t>& other) {
    if (value || !other) {
        return false;
    }
    value = other;
    return true;
}

}  // namespace

PrizeReading::PrizeReading(std::string issue) {
    row_.issue = std::move(issue);
}

void PrizeReading::refuse(int field, std::string reason) {
    prizeValue(row_, field).reset();
    refused_[static_cast<std::size_t>(field)] = std::move(reason);
}

void PrizeReading::money(int field, std::string_view text) {
    given_[static_cast<std::size_t>(field)] = std::string(text);
    bool readable = true;
    prizeValue(row_, field) = moneyValue(text, readable);
    if (!readable) {
        refuse(field, "不是整数");
    }
}

void PrizeReading::amount(int grade, std::string_view text) {
    const int field = amountField(grade);
    given_[static_cast<std::size_t>(field)] = std::string(text);
    if (text.empty()) {
        prizeValue(row_, field).reset();
        return;
    }
    AmountText read = readAmount(text);
    prizeValue(row_, field) = read.value;
    if (!read.value) {
        refuse(field, std::string(read.reason));
    }
}

std::optional<DrawPrizes> PrizeReading::finish(std::vector<RefusedPrize>& refused) {
    // What the source says first (a grade nobody won paid nothing), then what no draw can have
    // paid; a count refused takes its grade's amount with it.
    std::optional<DrawPrizes> row = storedPrizes(row_);
    if (row) {
        for (const PrizeValueFault& fault : prizeFaults(*row)) {
            refuse(fault.field, std::string(prizeFaultText(fault.fault)));
        }
        row = storedPrizes(row_);
    }
    for (int field = 0; field < kPrizeFields; ++field) {
        const auto at = static_cast<std::size_t>(field);
        if (!refused_[at].empty()) {
            refused.push_back({prizeFieldName(field), given_[at], refused_[at]});
        }
    }
    return row;
}

std::optional<std::int64_t> moneyValue(std::string_view text, bool& readable) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto value = wholeValue(text);
    return value ? value : unreadable(readable);
}

std::optional<std::int64_t> paidAmount(std::string_view text, bool& readable) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto value = readAmount(text).value;
    return value ? value : unreadable(readable);
}

std::optional<DrawPrizes> storedPrizes(DrawPrizes prizes) {
    if (allZero(prizes)) {
        return std::nullopt;
    }
    for (GradePrize& grade : prizes.grades) {
        if (!grade.count || *grade.count == 0 || grade.amount == 0) {
            grade.amount.reset();
        }
    }
    return prizes;
}

bool prizesAgree(const DrawPrizes& a, const DrawPrizes& b) {
    if (!agree(a.sales, b.sales) || !agree(a.pool, b.pool)) {
        return false;
    }
    for (std::size_t g = 0; g < a.grades.size(); ++g) {
        if (!agree(a.grades[g].count, b.grades[g].count) ||
            !agree(a.grades[g].amount, b.grades[g].amount)) {
            return false;
        }
    }
    return true;
}

bool fillUnknown(DrawPrizes& row, const DrawPrizes& other) {
    bool filled = fill(row.sales, other.sales);
    filled = fill(row.pool, other.pool) || filled;
    for (std::size_t g = 0; g < row.grades.size(); ++g) {
        filled = fill(row.grades[g].count, other.grades[g].count) || filled;
        filled = fill(row.grades[g].amount, other.grades[g].amount) || filled;
    }
    return filled;
}

}  // namespace strikeout
