#pragma once
// Fixed tickets replayed in money over past draws: what a player who bought the same tickets at
// every draw would have spent and won, beside what as many random tickets win on average.
//
// Won counts the amounts the draws really paid (gradeAmount); a winning ticket whose amount is
// unknown (a floating grade nobody won that draw, or a draw without prize data) is counted apart.
// By chance: each grade's exact chance for one ticket (gradeChance) times the tickets, summed
// over the draws (the occasional grade 7 only over the draws that paid it), and the money that
// brings at each draw's own amounts; a floating grade whose amount the draw does not give counts
// 0 there, and the draws where that happened are counted.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"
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
};

// Replays the tickets over `draws` (newest first, as the draw table lists them) with the prize
// data by issue. No tickets or no draws give a replay of nothing.
MoneyReplay replayTickets(std::span<const Ticket> tickets, std::span<const Draw> draws,
                          const std::map<std::string, DrawPrizes>& prizes);

// The replay in one plain-Chinese line: "花费 X 元，中奖 Y 元（返还 R）；随机买同样多注平均中奖
// Z 元", R being Y/X as a percentage; winning tickets of unknown amount are named after it.
// `grouped` writes the money with thousands commas, as the window shows money.
std::string moneyVerdict(const MoneyReplay& replay, bool grouped = false);

}  // namespace strikeout
