#include "core/db/draw_check.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/db/record_set.h"

namespace strikeout {
namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::optional<std::chrono::year_month_day> parseDate(const std::string& text) {
    // Exactly YYYY-MM-DD.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) {
        return std::nullopt;
    }
    std::chrono::year_month_day day{
        std::chrono::year{std::stoi(text.substr(0, 4))},
        std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
        std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    if (!day.ok()) {
        return std::nullopt;
    }
    return day;
}

}  // namespace

std::optional<std::string> drawFault(const Draw& draw, std::chrono::year_month_day today,
                                     const Game& game) {
    using namespace std::chrono;
    const auto digits = static_cast<std::size_t>(game.issueDigits);
    if (draw.issue.size() != digits || !allDigits(draw.issue)) {
        return "期号 " + draw.issue + " 不是 " + std::to_string(digits) + " 位数字";
    }
    // A seven-digit issue starts with the whole year, a shorter one with its last two digits.
    const std::size_t yearDigits = digits >= 7 ? 4 : 2;
    int issueYear = std::stoi(draw.issue.substr(0, yearDigits)) + (yearDigits == 2 ? 2000 : 0);
    int lastYear = static_cast<int>(today.year()) + 1;
    if (issueYear < 2003 || issueYear > lastYear || std::stoi(draw.issue.substr(yearDigits)) == 0) {
        return "期号 " + draw.issue + " 不是 2003 至 " + std::to_string(lastYear) + " 年的期号";
    }
    auto date = parseDate(draw.date);
    if (!date) {
        return "期号 " + draw.issue + " 的开奖日期 " + draw.date + " 不是真实日期";
    }
    if (static_cast<int>(date->year()) != issueYear) {
        return "期号 " + draw.issue + " 的开奖日期 " + draw.date + " 不在同一年";
    }
    if (sys_days{*date} > sys_days{today} + days{1}) {
        return "期号 " + draw.issue + " 的开奖日期 " + draw.date + " 还没有到";
    }
    const auto redsDrawn = static_cast<std::size_t>(game.redsDrawn);
    auto reds = draw.reds;
    std::sort(reds.begin(), reds.begin() + static_cast<std::ptrdiff_t>(redsDrawn));
    if (reds.front() < 1 || reds[redsDrawn - 1] > game.reds ||
        std::adjacent_find(reds.begin(), reds.begin() + static_cast<std::ptrdiff_t>(redsDrawn)) !=
            reds.begin() + static_cast<std::ptrdiff_t>(redsDrawn)) {
        return "期号 " + draw.issue + " 的" + std::string(game.words.red) + "不是 " +
               std::to_string(game.redsDrawn) + " 个不同的 1–" + std::to_string(game.reds) + " 号";
    }
    const bool blueOut = !game.isBlue(draw.blue);
    const bool blue2Out =
        game.bluesDrawn > 1 && (!game.isBlue(draw.blue2) || draw.blue2 == draw.blue);
    if (blueOut || blue2Out) {
        const std::string count =
            game.bluesDrawn > 1 ? std::to_string(game.bluesDrawn) + " 个不同的 " : std::string();
        return "期号 " + draw.issue + " 的" + std::string(game.words.blue) + "不是 " + count +
               "1–" + std::to_string(game.blues) + " 号";
    }
    return std::nullopt;
}

Result<std::optional<std::string>> drawDateOrderFault(Database& db, const Draw& draw) {
    struct Neighbour {
        const char* sql;
        bool before;
    };
    // Issues are seven digits, so their text order is their number order; dates are
    // YYYY-MM-DD, so theirs is the calendar's.
    constexpr Neighbour kNeighbours[] = {
        {"SELECT 期号, 开奖日期 FROM openorder WHERE 期号 < ? ORDER BY 期号 DESC LIMIT 1", true},
        {"SELECT 期号, 开奖日期 FROM openorder WHERE 期号 > ? ORDER BY 期号 ASC LIMIT 1", false},
    };
    for (const Neighbour& neighbour : kNeighbours) {
        RecordSet records(db);
        if (auto opened = records.open(neighbour.sql, {draw.issue}); !opened) {
            return Error{opened.error()};
        }
        std::string issue;
        std::string date;
        if (records.rowCount() == 0 || !records.readText(0, issue) || !records.readText(1, date) ||
            !parseDate(date) || issue.size() != draw.issue.size()) {
            continue;
        }
        if (neighbour.before && draw.date < date) {
            return std::optional<std::string>("期号 " + draw.issue + " 的开奖日期 " + draw.date +
                                              " 早于上一期 " + issue + " 的开奖日期 " + date);
        }
        if (!neighbour.before && draw.date > date) {
            return std::optional<std::string>("期号 " + draw.issue + " 的开奖日期 " + draw.date +
                                              " 晚于下一期 " + issue + " 的开奖日期 " + date);
        }
    }
    return std::optional<std::string>();
}

std::chrono::year_month_day localToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::optional<std::string> drawFault(const Draw& draw, const Game& game) {
    return drawFault(draw, localToday(), game);
}

}  // namespace strikeout
