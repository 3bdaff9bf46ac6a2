#pragma once
// What a wheel must do: the game, the pool's numbers, the guarantee, and the filters whose draws
// it must serve. A wheel with bankers (胆) puts them on every ticket and wheels the pool (its
// drags) with the rest of a ticket's places; the guarantee speaks of the pool alone. Inside the
// wheel code a pool of v numbers is the positions 0..v-1 (bit i for the i-th smallest number);
// tickets go out as red numbers (bit n for red n), each the game's count of reds (6 of 双色球, 5 of
// 大乐透's front).
//
// The guarantee with filters: every m-subset S of the pool that lies in the reds of some draw the
// filters keep (a set of the game's drawn reds of all its reds, not only of the pool) must meet
// some ticket in at least t numbers; every ticket must itself pass the filters. With no filter
// every m-subset of the pool counts.

#include <cstdint>
#include <vector>

#include "core/tickets/guarantee.h"
#include "core/tickets/red_filter.h"
#include "core/tickets/red_set.h"

namespace strikeout {

struct WheelTask {
    std::vector<int> numbers;  // the pool's reds, smallest first
    Guarantee guarantee;
    std::vector<RedFilter> filters;
    const Game* game = &kShuangseqiu;
    NumberSet bankers = 0;  // reds on every ticket, none of them in the pool (bit n for red n)

    int v() const { return static_cast<int>(numbers.size()); }
    // The pool's numbers on a ticket: the game's reds of a ticket less the bankers.
    int k() const { return game->redsDrawn - countOf(bankers); }
    bool filtered() const { return !filters.empty(); }

    // A set of reds as pool positions; numbers outside the pool are dropped.
    NumberSet positionsOf(NumberSet reds) const;
    // A set of pool positions as reds.
    NumberSet redsOf(NumberSet positions) const;
    // The ticket of k() pool positions: their reds and the bankers.
    NumberSet ticketOf(NumberSet positions) const { return redsOf(positions) | bankers; }
    // Whether a ticket (k() pool positions) passes the filters.
    bool allows(NumberSet positions) const;

    // For each m-subset of the pool by its rank (SubsetRanks(v, m)): 1 when the guarantee speaks
    // of it. Every one without filters.
    std::vector<std::uint8_t> requiredSubsets() const;
};

}  // namespace strikeout
