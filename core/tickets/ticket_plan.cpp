#include "core/tickets/ticket_plan.h"

#include <algorithm>

namespace strikeout {

std::int64_t TicketPlan::count() const {
    return static_cast<std::int64_t>(redSets.size()) *
           static_cast<std::int64_t>(std::max<std::size_t>(1, blues.size()));
}

std::int64_t TicketPlan::cost() const {
    return count() * kGameRules.ticketPrice;
}

std::vector<Ticket> TicketPlan::tickets() const {
    std::vector<Ticket> all;
    all.reserve(blues.empty() ? 0 : static_cast<std::size_t>(count()));
    for (NumberSet reds : redSets) {
        for (int blue : blues) {
            all.push_back(Ticket{sixOf(reds), blue});
        }
    }
    return all;
}

std::string nothingKeptText(std::string_view path) {
    return "缩水条件一注也没有留下，没有写入 " + std::string(path);
}

TicketPlan fullCombination(const NumberPool& pool, std::span<const RedFilter> filters) {
    TicketPlan plan;
    plan.blues = pool.blues;
    const NumberSet reds = pool.redSet();
    std::vector<NumberSet> sets;
    forEachSubset(reds, kGameRules.redsDrawn, [&](NumberSet six) {
        if (keptByAll(filters, sixOf(six))) {
            sets.push_back(six);
        }
    });
    // In the order of their reds: of two sets of six, the one holding the smallest number that
    // only one of them holds comes first.
    std::sort(sets.begin(), sets.end(), [](NumberSet a, NumberSet b) {
        const NumberSet differ = a ^ b;
        return (a & differ & (~differ + 1)) != 0;
    });
    plan.redSets = std::move(sets);
    return plan;
}

TicketPlan wheelPlan(const Wheel& wheel, const std::vector<int>& blues) {
    TicketPlan plan;
    plan.blues = blues;
    for (const auto& reds : wheel.tickets) {
        plan.redSets.push_back(setOf(std::vector<int>(reds.begin(), reds.end())));
    }
    return plan;
}

}  // namespace strikeout
