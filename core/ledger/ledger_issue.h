#pragma once
// Which draws a play may be recorded for: a draw already stored (recorded late, left out of every
// total) or one of the draws to come. The draws to come are counted on the game's calendar (its
// weekdays; 期号 is the year and the draw's number in that year, from 1) from the newest stored
// draw to a week after today: the next undrawn issue, the few after it and, across the turn of
// a year, the first of the next. The count overshoots where draws pause (the Spring Festival),
// so no real issue is refused. Any thread that holds the Database.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

// The issues of the draws to come, in order, when the newest stored draw is `newestIssue` of
// `newestDate` (YYYY-MM-DD) and today is `today` (Beijing time); empty when the newest issue is
// not the game's.
std::vector<std::string> comingIssues(const Game& game, const std::string& newestIssue,
                                      const std::string& newestDate,
                                      std::chrono::year_month_day today);

// The draw a play is recorded for when nothing is said: the first of the coming issues; "" when
// no draw is stored.
Result<std::string> nextUndrawnIssue(Database& db, std::chrono::year_month_day today);

// Why no play can be recorded for `issue` (already of the game's digits) on the day `today`: "期号
// 2026000 没有一期可买：还没开奖的是 2026097 至 2026099"; nullopt when its draw is stored or
// to come. With no draw stored, any issue of a year from the game's first to next year's goes.
Result<std::optional<std::string>> playIssueFault(Database& db, const std::string& issue,
                                                  std::chrono::year_month_day today);

// Whether the draw of `issue` is stored already (a play for it would be late).
Result<bool> issueDrawn(Database& db, const std::string& issue);

// What is said of plays recorded for a drawn issue: "第 2026096 期已经开奖：这些记录留作备查，不计
// 入任何合计", and the question asked before: "第 2026096 期已经开奖：现在记下的投注只留作备查，
// 不计入任何合计。仍要记下吗？".
std::string latePlaysText(const std::string& issue);
std::string lateIssueQuestion(const std::string& issue);

// The day in Beijing (UTC+8) of a UTC time as recordPlays takes it ("2026-12-14T18:15:00Z" is
// 2026-12-15); nullopt for another text.
std::optional<std::chrono::year_month_day> beijingDayOf(const std::string& utc);

}  // namespace strikeout
