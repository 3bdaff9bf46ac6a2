#pragma once
// Fixed tickets replayed in money over past draws: what a player who bought the same tickets at
// every draw would have spent and won, beside what as many random tickets win on average.
//
// Won counts the amounts the draws really paid (gradeAmount, and addOnAmount for tickets bought
// with 追加); a winning ticket whose amount is unknown (a floating grade nobody won that draw, a
// draw without prize data, a fixed grade of an unknown pool tier) is counted apart. Each draw is
// judged by the rule in force at its issue. By chance: each grade's exact chance for one ticket
// (gradeChance) times the tickets, summed over the draws (the occasional grade 7 only over the
// draws that paid it), and the money that brings at each draw's own amounts; a grade whose
// amount the draw does not give counts 0 there, and the draws where that happened are counted.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"
#include "core/prizes/draw_payouts.h"
#include "core/tickets/play.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

// One replayed draw.
struct DrawMoney {
    std::string issue;
    std::int64_t cost = 0;            // 元
    std::int64_t won = 0;             // 元, the known amounts
    std::int64_t unknownAmounts = 0;  // winning tickets of unknown amount
    double expectedByChance = 0;      // 元
};

struct MoneyReplay {
    int draws = 0;
    std::int64_t tickets = 0;  // bought at each draw
    std::int64_t cost = 0;     // 元
    std::int64_t won = 0;      // 元, the known amounts
    std::int64_t unknownAmounts = 0;
    std::array<std::int64_t, kPrizeGrades> wins{};    // wins[g - 1]: winning tickets of grade g
    std::array<double, kPrizeGrades> expectedWins{};  // of as many random tickets
    double expectedByChance = 0;                      // 元
    int drawsWithoutPrizes = 0;      // draws without prize data (grades 3-6 at fixed amounts)
    int drawsFloatingUnknown = 0;    // draws where a floating grade counted 0 by chance
    int drawsPayingOccasional = 0;   // draws that paid grade 7
    std::vector<DrawMoney> perDraw;  // oldest first
    // The most grades of the rules in force over the draws; a rule of more than seven grades
    // counts grades 8 and 9 in moreWins and moreExpectedWins.
    int grades = kPrizeGrades;
    std::array<std::int64_t, kMostPrizeGrades - kPrizeGrades> moreWins{};
    std::array<double, kMostPrizeGrades - kPrizeGrades> moreExpectedWins{};
    bool addOn = false;        // the tickets were bought with 追加
    int drawsTierUnknown = 0;  // draws whose fixed grades' pool tier is unknown

    std::int64_t& winsOf(int grade);
    double& expectedWinsOf(int grade);
    std::int64_t winsOf(int grade) const { return const_cast<MoneyReplay*>(this)->winsOf(grade); }
    double expectedWinsOf(int grade) const {
        return const_cast<MoneyReplay*>(this)->expectedWinsOf(grade);
    }
};

// Replays the game's tickets over `draws` (newest first, as the draw table lists them) with what
// each draw paid; `addOn`: bought with 追加 (the game's add-on price more a ticket). No tickets or
// no draws give a replay of nothing. A draw whose issue no rule covers wins nothing; see
// firstDrawWithoutRule to refuse such a run first.
MoneyReplay replayTickets(const DrawPayouts& payouts, std::span<const Ticket> tickets,
                          std::span<const Draw> draws, bool addOn = false);
// The same for plays of any form: each stands for its single tickets (play_check.h), counted
// without listing them; `tickets` is then every single ticket of the plays.
MoneyReplay replayPlays(const DrawPayouts& payouts, std::span<const Play> plays,
                        std::span<const Draw> draws, bool addOn = false);
// 双色球's tickets with the prize data by issue.
MoneyReplay replayTickets(std::span<const Ticket> tickets, std::span<const Draw> draws,
                          const std::map<std::string, DrawPrizes>& prizes);

// The newest of the draws whose issue comes before every prize rule of the game; none when each
// has one.
const Draw* firstDrawWithoutRule(const Game& game, std::span<const Draw> draws);

// The lines that say what the replay could not count, each ending in "\n": draws without prize
// data, draws where an amount was unknown, and the draws that counted the occasional grade.
std::string moneyReplayNotes(const Game& game, const MoneyReplay& replay);

// The replay in one plain-Chinese line: "花费 X 元，中奖 Y 元（返还 R）；随机买同样多注平均中奖
// Z 元", R being Y/X as a percentage; winning tickets of unknown amount are named after it.
// `grouped` writes the money with thousands commas, as the window shows money.
std::string moneyVerdict(const MoneyReplay& replay, bool grouped = false);

}  // namespace strikeout
