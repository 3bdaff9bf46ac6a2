#pragma once
// Whether a draw can be a real draw of the lottery. Only such draws are stored: one impossible
// draw corrupts every back-test after it.
//
// A draw is possible when its issue is a number of the game's digits (双色球 7, 大乐透 5) that
// starts with a year (all four digits, or the last two) from 2003 to the year after today's, its
// date a real calendar date (YYYY-MM-DD) in that same year and not after tomorrow, its front
// numbers distinct numbers of the game's front (双色球: six of 1–33) and its back numbers
// distinct numbers of the game's back (双色球: one of 1–16).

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
inline bool isPossibleDraw(const Draw& draw) {
    return !drawFault(draw).has_value();
}

// Whether the draw's date keeps the order of the stored draws: a draw is never dated before the
// stored draw of the issue before it, nor after the stored draw of the issue after it (a draw
// typed with a wrong issue or date, such as an issue far past the newest dated in January).
// What is wrong, in a short Chinese sentence; nullopt when the order holds. Stored draws of
// the same issue are not compared (the draw replaces it). An error when the look-up fails.
Result<std::optional<std::string>> drawDateOrderFault(Database& db, const Draw& draw);

// The local calendar day of this machine.
std::chrono::year_month_day localToday();

}  // namespace strikeout
