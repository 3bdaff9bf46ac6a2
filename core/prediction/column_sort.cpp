/*
 * Reorders a table's rows by the text of one column, read as a number, a date and time, or plain
 * text. sortTable first checks the request, then takes each row's cell in that column as its key.
 * sortedOrder turns the keys into the chosen kind and returns an index order, and the rows are
 * moved into that order. Every path sorts a reversed index list stably, so rows with equal keys
 * come out in the reverse of their former order. Numbers that are distinct but within the
 * tolerance of each other switch to a selection procedure, because "equal" is then not transitive.
 */
#include "core/prediction/column_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/prediction/leading_number.h"

namespace strikeout {
namespace {

// Indexed by the SortStatus value in sortStatusText, so this order must follow the enum's order.
constexpr std::array<std::string_view, 4> kStatusTexts = {
    "该超级列表框不是报表类型", "错误的列索引", "排序类型不对", "排序完成"};
// sortKeyOfCode accepts a code only when it equals the value of one of these four keys.
constexpr std::array<SortKey, 4> kKeyTypes = {SortKey::Integer, SortKey::Real, SortKey::DateTime,
                                              SortKey::Text};
// Keys whose difference is at most this count as equal.
constexpr double kNumberTolerance = 1e-7;

constexpr long long kSecondsPerDay = 86400;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
long long dayNumber(int year, int month, int day) {
    // Counts the leap days of the years before `year`: dayNumber(1, 1, 1) is 0, and dayNumber(2,
    // 1, 1) is 365.
    const long long y = year - 1;
    long long days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) {
        days += daysInMonth(year, m);
    }
    return days + day - 1;
}

// Reads an unsigned number of at most `maxDigits` digits at text[i]; -1 when there is none.
int readField(std::string_view text, std::size_t& i, int maxDigits) {
    int value = 0;
    int digits = 0;
    // The digit cap leaves the remaining digits unread: "20240" read with maxDigits 4 gives 2024
    // and stops at the final 0.
    while (i < text.size() && digits < maxDigits && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

bool readSeparator(std::string_view text, std::size_t& i, std::string_view separators) {
    if (i < text.size() && separators.find(text[i]) != std::string_view::npos) {
        ++i;
        return true;
    }
    return false;
}

std::string upperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Equal keys keep the reverse of their former order: sort the reversed index list stably.
template <class Key, class Less>
std::vector<std::size_t> orderByKeys(const std::vector<Key>& keys, bool ascending, Less less) {
    std::vector<std::size_t> order(keys.size());
    // Fills the list in reverse, so three keys start as 2, 1, 0, and stable_sort keeps that order
    // among equal keys.
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending order swaps the arguments instead of negating the result, so equal keys still
        // compare as not-less and keep their reversed order.
        return ascending ? less(keys[a], keys[b]) : less(keys[b], keys[a]);
    });
    return order;
}

// The selection procedure itself: each pass keeps the best key so far unless a later key is at
// least as good. Needed only when numbers lie within the tolerance of each other without being
// equal, where "equal" stops being transitive.
std::vector<std::size_t> selectionOrder(const std::vector<double>& keys, bool ascending) {
    std::vector<std::size_t> remaining(keys.size());
    std::iota(remaining.begin(), remaining.end(), std::size_t{0});
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    while (!remaining.empty()) {
        std::size_t best = 0;
        // Among keys that lie within the tolerance, the later one always replaces best. Ascending
        // keys {1.0, 1.00000005} have a difference of -5e-8, which is not below -1e-7, so index 1
        // is placed first.
        for (std::size_t e = 1; e < remaining.size(); ++e) {
            const double difference = keys[remaining[best]] - keys[remaining[e]];
            const bool bestBeats =
                ascending ? difference < -kNumberTolerance : difference > kNumberTolerance;
            if (!bestBeats) {
                best = e;
            }
        }
        order.push_back(remaining[best]);
        // Erasing keeps the remaining indices in their former order, which the tie rule above
        // relies on.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return order;
}

std::vector<std::size_t> numberOrder(const std::vector<std::string>& texts, bool ascending) {
    std::vector<double> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts) {
        keys.push_back(leadingNumber(text));
    }
    auto order = orderByKeys(keys, ascending, std::less<double>());
    // Only neighbours in the sorted order are compared. Any pair that is unequal but within the
    // tolerance sends the whole column through selectionOrder.
    for (std::size_t k = 1; k < order.size(); ++k) {
        const double a = keys[order[k - 1]];
        const double b = keys[order[k]];
        if (a != b && std::fabs(a - b) <= kNumberTolerance) {
            return selectionOrder(keys, ascending);
        }
    }
    return order;
}

}  // namespace

std::string_view sortStatusText(SortStatus status) {
    return kStatusTexts[static_cast<std::size_t>(status)];
}

std::optional<SortKey> sortKeyOfCode(int code) {
    for (SortKey key : kKeyTypes) {
        if (static_cast<int>(key) == code) {
            return key;
        }
    }
    return std::nullopt;
}

SortStatus checkSortRequest(bool isReport, int column, int columnCount,
                            std::optional<SortKey> keyType) {
    if (!isReport) {
        return SortStatus::NotReport;
    }
    // Rejects a negative column or one at or past columnCount.
    if (column < 0 || column > columnCount - 1) {
        return SortStatus::BadColumn;
    }
    if (!keyType) {
        return SortStatus::BadKeyType;
    }
    return SortStatus::Sorted;
}

long long dateTimeKey(std::string_view text) {
    // Text that cannot be read sorts as the earliest time. Readable times are clamped to the years
    // 100 through 9999, so years 1 to 99 also sort as earliest.
    const long long earliest = dayNumber(100, 1, 1) * kSecondsPerDay;
    const long long latest = dayNumber(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;
    // Leading spaces are skipped. Empty or all-space text yields earliest.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return earliest;
    }
    const int year = readField(text, i, 4);
    if (year < 0 || !readSeparator(text, i, "-/.")) {
        return earliest;
    }
    const int month = readField(text, i, 2);
    if (month < 1 || month > 12 || !readSeparator(text, i, "-/.")) {
        return earliest;
    }
    const int day = readField(text, i, 2);
    // A year of 0 (for example "0000") is rejected here, once the month is known to be valid for
    // daysInMonth.
    if (year < 1 || day < 1 || day > daysInMonth(year, month)) {
        return earliest;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The time part is optional and follows a single space. Its seconds are optional too, so
    // "2024-3-5 7:30" gives hour 7, minute 30, second 0.
    if (readSeparator(text, i, " ")) {
        hour = readField(text, i, 2);
        if (hour < 0 || hour > 23 || !readSeparator(text, i, ":")) {
            return earliest;
        }
        minute = readField(text, i, 2);
        if (minute < 0 || minute > 59) {
            return earliest;
        }
        if (readSeparator(text, i, ":")) {
            second = readField(text, i, 2);
            if (second < 0 || second > 59) {
                return earliest;
            }
        }
    }
    // Only trailing spaces may follow the date or time.
    if (text.find_first_not_of(' ', i) != std::string_view::npos) {
        return earliest;
    }
    const long long key =
        dayNumber(year, month, day) * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
    return std::clamp(key, earliest, latest);
}

std::vector<std::size_t> sortedOrder(const std::vector<std::string>& keys,
                                     const SortOptions& options) {
    switch (options.keyType) {
        case SortKey::Integer:
        case SortKey::Real:
            return numberOrder(keys, options.ascending);
        case SortKey::DateTime: {
            std::vector<long long> times;
            times.reserve(keys.size());
            for (const std::string& key : keys) {
                times.push_back(dateTimeKey(key));
            }
            return orderByKeys(times, options.ascending, std::less<long long>());
        }
        case SortKey::Text:
            break;
    }
    // Case-insensitive sorting uppercases only the ASCII letters a to z. All other bytes are
    // compared as they are.
    if (options.caseSensitive) {
        return orderByKeys(keys, options.ascending, std::less<std::string>());
    }
    std::vector<std::string> upper;
    upper.reserve(keys.size());
    for (const std::string& key : keys) {
        upper.push_back(upperAscii(key));
    }
    return orderByKeys(upper, options.ascending, std::less<std::string>());
}

SortStatus sortTable(TableCells& rows, bool isReport, int columnCount, int column,
                     const SortOptions& options) {
    const SortStatus status = checkSortRequest(isReport, column, columnCount, options.keyType);
    if (status != SortStatus::Sorted) {
        return status;
    }
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        const auto c = static_cast<std::size_t>(column);
        // A row too short to have the column gets an empty key.
        keys.push_back(c < row.size() ? row[c] : std::string());
    }
    const auto order = sortedOrder(keys, options);
    TableCells sorted;
    sorted.reserve(rows.size());
    for (std::size_t former : order) {
        // Every row is moved out of `rows` before `rows` is replaced, and each index appears once
        // in the order.
        sorted.push_back(std::move(rows[former]));
    }
    rows = std::move(sorted);
    return SortStatus::Sorted;
}

}  // namespace strikeout
