#pragma once
// The tickets to buy: sets of six reds, each bought with every blue of the pool, their count
// and their cost. A full combination (复式) of v reds and b blues is C(v,6)·b tickets; filters
// keep fewer, a wheel fewer still. Plain values; any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tickets/number_pool.h"
#include "core/tickets/red_filter.h"
#include "core/tickets/ticket_file.h"
#include "core/tickets/wheel.h"

namespace strikeout {

struct TicketPlan {
    std::vector<NumberSet> redSets;  // bit n for red n, in increasing order of their reds
    std::vector<int> blues;          // each red set goes with each; none: the blue is open

    // Tickets: red sets times blues (a red set alone when no blue is chosen yet).
    std::int64_t count() const;
    // 元, at the game's price a ticket.
    std::int64_t cost() const;
    // Every ticket, red set by red set, blue by blue; empty when no blue is chosen.
    std::vector<Ticket> tickets() const;
};

// Why no ticket file is written for a plan of no ticket (the filters kept none): "缩水条件一注也
// 没有留下，没有写入 PATH".
std::string nothingKeptText(std::string_view path);

// The full combination of the pool's reds that the filters keep, with the pool's blues.
TicketPlan fullCombination(const NumberPool& pool, std::span<const RedFilter> filters);

// The wheel's red sets with the pool's blues.
TicketPlan wheelPlan(const Wheel& wheel, const std::vector<int>& blues);

}  // namespace strikeout
