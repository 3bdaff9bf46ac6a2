#pragma once
// The tickets to buy: sets of a ticket's reds, each bought with every choice of a ticket's blues
// from the pool's, their count and their cost. A full combination (复式) of v reds and b blues is
// C(v,6)·b tickets of 双色球 and C(v,5)·C(b,2) of 大乐透; filters keep fewer, a wheel fewer
// still. Plain values; any thread.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tickets/number_pool.h"
#include "core/tickets/play.h"
#include "core/tickets/red_filter.h"
#include "core/tickets/ticket_file.h"
#include "core/tickets/wheel.h"

namespace strikeout {

struct TicketPlan {
    std::vector<NumberSet> redSets;  // bit n for red n, in increasing order of their reds
    // The pool's blues: each red set goes with each choice of a ticket's blues from them; none:
    // the blues are open.
    std::vector<int> blues;
    const Game* game = &kShuangseqiu;

    // The choices of a ticket's blues from `blues`, in increasing order (双色球: each blue; 大乐透:
    // each pair, the smaller first): a ticket's blue and blue2 (0 for a game of one).
    std::vector<std::array<int, 2>> blueChoices() const;
    // Tickets: red sets times choices of blues (a red set alone when no blue is chosen yet).
    std::int64_t count() const;
    // 元, at the game's price a ticket.
    std::int64_t cost() const;
    // Every ticket, red set by red set, choice of blues by choice; empty when no blue is chosen.
    std::vector<Ticket> tickets() const;
    // The same tickets as plays: one 复式 when the red sets are every set of a ticket's reds
    // from their numbers (a full combination kept whole), else one 单式 a ticket.
    std::vector<Play> plays() const;
};

// Why no ticket file is written for a plan of no ticket (the filters kept none): "缩水条件一注也
// 没有留下，没有写入 PATH".
std::string nothingKeptText(std::string_view path);

// A ticket of the game as a file line shows one: "01 05 12 18 25 33+07", "01 05 12 18 25+03 11".
std::string exampleTicketLine(const Game& game);

// The full combination of the pool's reds that the filters keep, with the pool's blues.
TicketPlan fullCombination(const NumberPool& pool, std::span<const RedFilter> filters,
                           const Game& game = kShuangseqiu);

// The wheel's red sets with the pool's blues, of the wheel's game.
TicketPlan wheelPlan(const Wheel& wheel, const std::vector<int>& blues);

}  // namespace strikeout
