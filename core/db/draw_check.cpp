#include "core/db/draw_check.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/common/os_time.h"
#include "core/db/record_set.h"

namespace strikeout {
namespace {

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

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

std::optional<std::string> drawFault(const Draw& draw, std::chrono::year_month_day today,
                                     const Game& game) {
    using namespace std::chrono;
    const auto digits = static_cast<std::size_t>(game.issueDigits);
    if (draw.issue.size() != digits || !allDigits(draw.issue)) {
        return "期号 " + draw.issue + " 不是 " + std::to_string(digits) + " 位数字";
    }
    const auto yearDigits = static_cast<std::size_t>(game.yearDigits());
    int issueYear = std::stoi(draw.issue.substr(0, yearDigits));
    if (yearDigits == 2) {
        issueYear += 2000;
    }
    int lastYear = static_cast<int>(today.year()) + 1;
    if (issueYear < game.firstYear || issueYear > lastYear ||
        std::stoi(draw.issue.substr(yearDigits)) == 0) {
        return "期号 " + draw.issue + " 不是 " + std::to_string(game.firstYear) + " 至 " +
               std::to_string(lastYear) + " 年的期号";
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
    auto reds = draw.reds;
    const auto end = reds.begin() + game.redsDrawn;
    std::sort(reds.begin(), end);
    if (reds.front() < 1 || *(end - 1) > game.reds ||
        std::adjacent_find(reds.begin(), end) != end) {
        return "期号 " + draw.issue + " 的" + std::string(game.words.red) + "不是 " +
               std::to_string(game.redsDrawn) + " 个不同的 1–" + std::to_string(game.reds) + " 号";
    }
    const std::string blueRange = "1–" + std::to_string(game.blues) + " 号";
    if (game.bluesDrawn == 1) {
        if (!game.isBlue(draw.blue)) {
            return "期号 " + draw.issue + " 的" + std::string(game.words.blue) + "不是 " +
                   blueRange;
        }
    } else if (!game.isBlue(draw.blue) || !game.isBlue(draw.blue2) || draw.blue == draw.blue2) {
        return "期号 " + draw.issue + " 的" + std::string(game.words.blue) + "不是 " +
               std::to_string(game.bluesDrawn) + " 个不同的 " + blueRange;
    }
    return std::nullopt;
}

std::optional<std::string> dateOrderFault(const Draw& draw, const std::optional<DatedIssue>& before,
                                          const std::optional<DatedIssue>& after) {
    // Dates are YYYY-MM-DD, so their text order is the calendar's.
    const auto comparable = [&draw](const std::optional<DatedIssue>& neighbour) {
        return neighbour && parseDate(neighbour->date) &&
               neighbour->issue.size() == draw.issue.size();
    };
    const std::string dated = "期号 " + draw.issue + " 的开奖日期 " + draw.date;
    constexpr const char* kOncePerDay = "（每天最多开奖一次）";
    if (comparable(before)) {
        if (draw.date < before->date) {
            return dated + " 早于上一期 " + before->issue + " 的开奖日期 " + before->date;
        }
        if (draw.date == before->date) {
            return dated + " 与上一期 " + before->issue + " 是同一天" + kOncePerDay;
        }
    }
    if (comparable(after)) {
        if (draw.date > after->date) {
            return dated + " 晚于下一期 " + after->issue + " 的开奖日期 " + after->date;
        }
        if (draw.date == after->date) {
            return dated + " 与下一期 " + after->issue + " 是同一天" + kOncePerDay;
        }
    }
    return std::nullopt;
}

Result<std::optional<std::string>> drawDateOrderFault(Database& db, const Draw& draw) {
    // Issues of one game have the same number of digits, so their text order is their number
    // order.
    constexpr const char* kNeighbours[] = {
        "SELECT 期号, 开奖日期 FROM openorder WHERE 期号 < ? ORDER BY 期号 DESC LIMIT 1",
        "SELECT 期号, 开奖日期 FROM openorder WHERE 期号 > ? ORDER BY 期号 ASC LIMIT 1",
    };
    std::optional<DatedIssue> neighbours[2];
    for (std::size_t k = 0; k < 2; ++k) {
        RecordSet records(db);
        if (auto opened = records.open(kNeighbours[k], {draw.issue}); !opened) {
            return Error{opened.error()};
        }
        DatedIssue neighbour;
        if (records.rowCount() > 0 && records.readText(0, neighbour.issue) &&
            records.readText(1, neighbour.date)) {
            neighbours[k] = std::move(neighbour);
        }
    }
    return dateOrderFault(draw, neighbours[0], neighbours[1]);
}

std::chrono::year_month_day localToday() {
    std::time_t now = std::time(nullptr);
    const std::tm local = localCalendar(now);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::optional<std::string> drawFault(const Draw& draw, const Game& game) {
    return drawFault(draw, localToday(), game);
}

}  // namespace strikeout
