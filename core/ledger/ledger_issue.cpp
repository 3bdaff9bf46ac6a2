#include "core/ledger/ledger_issue.h"

#include <algorithm>

#include "core/db/draw_check.h"
#include "core/db/draw_table.h"
#include "core/ledger/ledger_entry.h"

namespace strikeout {
namespace {

using namespace std::chrono;

// The count ahead reaches this far past today: the few draws a player buys ahead for.
constexpr days kAhead{7};

struct IssueParts {
    int year = 0;
    int serial = 0;
};

std::optional<IssueParts> partsOf(const Game& game, const std::string& issue) {
    if (issue.size() != static_cast<std::size_t>(game.issueDigits) ||
        !std::all_of(issue.begin(), issue.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto yearDigits = static_cast<std::size_t>(game.yearDigits());
    IssueParts parts{std::stoi(issue.substr(0, yearDigits)), std::stoi(issue.substr(yearDigits))};
    if (yearDigits == 2) {
        parts.year += 2000;
    }
    return parts;
}

std::string issueOf(const Game& game, int year, int serial) {
    const int yearPart = game.yearDigits() == 2 ? year % 100 : year;
    std::string text = std::to_string(serial);
    text.insert(0, 3 - std::min<std::size_t>(3, text.size()), '0');
    std::string yearText = std::to_string(yearPart);
    yearText.insert(
        0,
        static_cast<std::size_t>(game.yearDigits()) -
            std::min<std::size_t>(static_cast<std::size_t>(game.yearDigits()), yearText.size()),
        '0');
    return yearText + text;
}

// The date a text begins with: "2026-08-19" or "2026-08-19T11:30:00Z".
std::optional<year_month_day> dayOf(const std::string& text) {
    return text.size() < 10 ? std::nullopt : parseDate(text.substr(0, 10));
}

bool drawsOn(const Game& game, sys_days day) {
    return (game.drawWeekdays >> weekday(day).iso_encoding() & 1U) != 0;
}

}  // namespace

std::vector<std::string> comingIssues(const Game& game, const std::string& newestIssue,
                                      const std::string& newestDate, year_month_day today) {
    const auto newest = partsOf(game, newestIssue);
    if (!newest) {
        return {};
    }
    const auto dated = dayOf(newestDate);
    const sys_days from = dated ? sys_days(*dated) : sys_days(today);
    const sys_days until = std::max(from, sys_days(today)) + kAhead;
    std::vector<std::string> issues;
    int yearNow = newest->year;
    int serial = newest->serial;
    for (sys_days day = from + days{1}; day <= until; day += days{1}) {
        if (!drawsOn(game, day)) {
            continue;
        }
        const int dayYear = static_cast<int>(year_month_day(day).year());
        if (dayYear != yearNow) {
            yearNow = dayYear;
            serial = 0;
        }
        issues.push_back(issueOf(game, yearNow, ++serial));
    }
    if (issues.empty()) {
        issues.push_back(issueOf(game, newest->year, newest->serial + 1));
    }
    return issues;
}

namespace {

struct Newest {
    std::string issue;
    std::string date;
};

Result<std::optional<Newest>> newestDraw(Database& db) {
    auto greatest = greatestIssue(db);
    if (!greatest) {
        return Error{greatest.error()};
    }
    if (!*greatest) {
        return std::optional<Newest>();
    }
    auto draw = readDraw(db, **greatest);
    if (!draw) {
        return Error{draw.error()};
    }
    return std::optional<Newest>(Newest{**greatest, *draw ? (*draw)->date : std::string()});
}

}  // namespace

Result<std::string> nextUndrawnIssue(Database& db, year_month_day today) {
    auto newest = newestDraw(db);
    if (!newest) {
        return Error{newest.error()};
    }
    if (!*newest) {
        return std::string();
    }
    const auto coming = comingIssues(db.game(), (*newest)->issue, (*newest)->date, today);
    return coming.empty() ? proposedNextIssue((*newest)->issue) : coming.front();
}

Result<std::optional<std::string>> playIssueFault(Database& db, const std::string& issue,
                                                  year_month_day today) {
    const Game& game = db.game();
    const auto parts = partsOf(game, issue);
    if (!parts) {
        return std::optional<std::string>("期号“" + issue + "”不是" + std::string(game.name) +
                                          "的期号（" + std::to_string(game.issueDigits) +
                                          " 位数字）");
    }
    auto stored = hasDraw(db, issue);
    if (!stored) {
        return Error{stored.error()};
    }
    if (*stored) {
        return std::optional<std::string>();
    }
    auto newest = newestDraw(db);
    if (!newest) {
        return Error{newest.error()};
    }
    if (!*newest) {
        const int lastYear = static_cast<int>(today.year()) + 1;
        if (parts->year >= game.firstYear && parts->year <= lastYear && parts->serial > 0) {
            return std::optional<std::string>();
        }
        return std::optional<std::string>("期号 " + issue + " 没有一期可买：期号是 " +
                                          std::to_string(game.firstYear) + " 至 " +
                                          std::to_string(lastYear) + " 年的第几期");
    }
    const auto coming = comingIssues(game, (*newest)->issue, (*newest)->date, today);
    if (std::find(coming.begin(), coming.end(), issue) != coming.end()) {
        return std::optional<std::string>();
    }
    std::string which = coming.front();
    if (coming.size() > 1) {
        which += " 至 " + coming.back();
    }
    return std::optional<std::string>("期号 " + issue + " 没有一期可买：还没开奖的是 " + which);
}

Result<bool> issueDrawn(Database& db, const std::string& issue) {
    auto greatest = greatestIssue(db);
    if (!greatest) {
        return Error{greatest.error()};
    }
    return drawStoredBy(greatest->value_or(std::string()), issue);
}

std::string latePlaysText(const std::string& issue) {
    return "第 " + issue + " 期已经开奖：这些记录留作备查，不计入任何合计";
}

std::string lateIssueQuestion(const std::string& issue) {
    return "第 " + issue + " 期已经开奖：现在记下的投注只留作备查，不计入任何合计。仍要记下吗？";
}

std::optional<year_month_day> beijingDayOf(const std::string& utc) {
    const auto day = dayOf(utc);
    if (!day || utc.size() < 13 || utc[10] != 'T' || utc[11] < '0' || utc[11] > '9' ||
        utc[12] < '0' || utc[12] > '9') {
        return std::nullopt;
    }
    // Beijing is 8 hours ahead of UTC: from 16:00 UTC it is the next day there.
    constexpr int kBeijingAheadHours = 8;
    const bool pastMidnight = std::stoi(utc.substr(11, 2)) + kBeijingAheadHours >= 24;
    return year_month_day(sys_days(*day) + days{pastMidnight ? 1 : 0});
}

}  // namespace strikeout
