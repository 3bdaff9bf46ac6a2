#pragma once
// Whether a draw can be a real draw of the lottery. Only such draws are stored: one impossible
// draw corrupts every back-test after it.
//
// A draw is possible when its issue is a number of the game's digits that begins with a year
// from the game's first to the year after today's (2026096, or 26093 for 大乐透), its date a real
// calendar date (YYYY-MM-DD) in that same year and not after tomorrow, its front numbers distinct
// numbers of the game's range (six of 1–33; five of 1–35) and so its back numbers (the blue 1–16;
// two of 1–12).

#include <chrono>
#include <optional>
#include <string>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout {

// What makes the draw impossible, in a short Chinese sentence; nullopt when it is possible.
std::optional<std::string> drawFault(const Draw& draw, std::chrono::year_month_day today,
                                     const Game& game = kShuangseqiu);
// The same, judged against the local calendar day of this machine.
std::optional<std::string> drawFault(const Draw& draw, const Game& game = kShuangseqiu);
inline bool isPossibleDraw(const Draw& draw, const Game& game = kShuangseqiu) {
    return !drawFault(draw, game).has_value();
}

// The issue and date of a draw next to another, to hold its date against.
struct DatedIssue {
    std::string issue;
    std::string date;
};

// Whether the draw's date keeps the order of the draws around it: a draw is dated after the draw
// of the issue before it (`before`) and before the draw of the issue after it (`after`). A game
// draws at most once a day, so the same day as either is out of order too. What is wrong, in a
// short Chinese sentence ("期号 … 的开奖日期 … 早于上一期 … 的开奖日期 …"); nullopt when the order
// holds. A neighbour whose date is no date, or whose issue has other digits, is not compared.
std::optional<std::string> dateOrderFault(const Draw& draw, const std::optional<DatedIssue>& before,
                                          const std::optional<DatedIssue>& after);

// The same against the stored draws: the stored draw of the nearest issue before the draw's and
// that of the nearest after it (a draw typed with a wrong issue or date, such as an issue far past
// the newest dated in January). The stored draw of the same issue is not compared (the draw
// replaces it). An error when the look-up fails.
Result<std::optional<std::string>> drawDateOrderFault(Database& db, const Draw& draw);

// The local calendar day of this machine.
std::chrono::year_month_day localToday();

// A date written exactly YYYY-MM-DD; none for any other text or a day the calendar lacks.
std::optional<std::chrono::year_month_day> parseDate(const std::string& text);

}  // namespace strikeout
