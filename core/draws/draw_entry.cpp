#include "core/draws/draw_entry.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/common/number_text.h"
#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

struct EntryMessage {
    EntryOutcome outcome;
    std::string_view text;
};

constexpr EntryMessage kEntryMessages[] = {
    {EntryOutcome::Invalid, "请输入正确信息"},
    {EntryOutcome::Added, "添加成功"},
    {EntryOutcome::Changed, "修改成功"},
    {EntryOutcome::NotStored, ""},
};

// A whole number that an integer column can hold and read back.
std::optional<std::int64_t> columnNumber(const std::string& text) {
    auto value = parseInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> datePart(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits || text.front() == '+' ||
        text.front() == '-') {
        return std::nullopt;
    }
    auto value = parseInteger(text);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// "2026-8-20" and "2026-08-20" are the same day, stored the one way the table keeps dates.
std::optional<std::string> canonicalDate(const std::string& text) {
    std::size_t first = text.find('-');
    std::size_t second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    std::string_view view(text);
    auto year = datePart(view.substr(0, first), 4, 4);
    auto month = datePart(view.substr(first + 1, second - first - 1), 1, 2);
    auto day = datePart(view.substr(second + 1), 1, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    std::chrono::year_month_day date{std::chrono::year(*year),
                                     std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", *year, *month, *day);
    return std::string(buffer);
}

}  // namespace

Result<EntryOutcome> addOrChangeDraw(Database& db, const DrawEntry& entry, std::string* why) {
    auto issue = parseInteger(entry.issue);
    auto date = canonicalDate(entry.date);
    if (!issue || *issue < 0 || !date) {
        return EntryOutcome::Invalid;
    }
    Draw draw{integerText(*issue), *date, {}, 0};
    for (std::size_t k = 0; k < entry.reds.size(); ++k) {
        auto red = columnNumber(entry.reds[k]);
        if (!red) {
            return EntryOutcome::Invalid;
        }
        draw.reds[k] = static_cast<int>(*red);
    }
    auto blue = columnNumber(entry.blue);
    if (!blue) {
        return EntryOutcome::Invalid;
    }
    draw.blue = static_cast<int>(*blue);
    draw.drawnOrder = draw.reds;  // the order typed is the order drawn
    if (auto fault = drawFault(draw)) {
        if (why) {
            *why = *fault;
        }
        return EntryOutcome::Invalid;
    }

    // The draw and its source are written together or not at all.
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    auto stored = hasDraw(db, draw.issue);
    if (!stored) {
        return Error{stored.error()};
    }
    auto outOfOrder = drawDateOrderFault(db, draw);
    if (!outOfOrder) {
        return Error{outOfOrder.error()};
    }
    if (*outOfOrder) {
        if (why) {
            *why = **outOfOrder;
        }
        return EntryOutcome::Invalid;
    }
    if (auto written = *stored ? updateDraw(db, draw) : insertDraw(db, draw); !written) {
        return Error{written.error()};
    }
    if (auto marked = setDrawSource(db, draw.issue, kManualSource, readTimeNow()); !marked) {
        return Error{marked.error()};
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return *stored ? EntryOutcome::Changed : EntryOutcome::Added;
}

std::string_view entryMessage(EntryOutcome outcome) {
    for (const EntryMessage& message : kEntryMessages) {
        if (message.outcome == outcome) {
            return message.text;
        }
    }
    return {};
}

Status deleteDraw(Database& db, const std::string& issue) {
    return removeDraw(db, issue);
}

}  // namespace strikeout
