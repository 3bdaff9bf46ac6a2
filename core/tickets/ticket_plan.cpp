#include "core/tickets/ticket_plan.h"

#include <algorithm>

namespace strikeout {

std::vector<std::array<int, 2>> TicketPlan::blueChoices() const {
    std::vector<std::array<int, 2>> choices;
    if (game->bluesDrawn == 1) {
        for (int blue : blues) {
            choices.push_back({blue, 0});
        }
        return choices;
    }
    for (std::size_t i = 0; i < blues.size(); ++i) {
        for (std::size_t j = i + 1; j < blues.size(); ++j) {
            choices.push_back({blues[i], blues[j]});
        }
    }
    return choices;
}

std::int64_t TicketPlan::count() const {
    const std::int64_t choices =
        blues.empty() ? 1 : binomial(static_cast<int>(blues.size()), game->bluesDrawn);
    return static_cast<std::int64_t>(redSets.size()) * choices;
}

std::int64_t TicketPlan::cost() const {
    return count() * game->ticketPrice;
}

std::vector<Ticket> TicketPlan::tickets() const {
    std::vector<Ticket> all;
    all.reserve(blues.empty() ? 0 : static_cast<std::size_t>(count()));
    const std::vector<std::array<int, 2>> choices = blueChoices();
    for (NumberSet reds : redSets) {
        for (const auto& [blue, blue2] : choices) {
            all.push_back(Ticket{sixOf(reds), blue, blue2});
        }
    }
    return all;
}

std::vector<Play> TicketPlan::plays() const {
    if (blues.empty() || redSets.empty()) {
        return {};
    }
    NumberSet reds = 0;
    for (NumberSet set : redSets) {
        reds |= set;
    }
    // The red sets are distinct: as many as C(their numbers, a ticket's reds) are all of them.
    if (binomial(countOf(reds), game->redsDrawn) == static_cast<std::int64_t>(redSets.size())) {
        Play play;
        play.game = game;
        play.front = {0, reds, game->redsDrawn};
        play.back = {0, setOf(blues), game->bluesDrawn};
        play.form = play.tickets() > 1 ? PlayForm::Multiple : PlayForm::Single;
        return {play};
    }
    std::vector<Play> plays;
    plays.reserve(static_cast<std::size_t>(count()));
    for (const Ticket& ticket : tickets()) {
        plays.push_back(singlePlay(ticket, *game));
    }
    return plays;
}

std::string nothingKeptText(std::string_view path) {
    return "缩水条件一注也没有留下，没有写入 " + std::string(path);
}

std::string exampleTicketLine(const Game& game) {
    constexpr int kReds[] = {1, 5, 12, 18, 25, 33};
    Ticket ticket;
    for (std::size_t i = 0; i < static_cast<std::size_t>(game.redsDrawn); ++i) {
        ticket.reds[i] = kReds[i];
    }
    ticket.blue = game.bluesDrawn == 1 ? 7 : 3;
    ticket.blue2 = game.bluesDrawn == 1 ? 0 : 11;
    return ticketLine(ticket, TicketForm::Plus);
}

TicketPlan fullCombination(const NumberPool& pool, std::span<const RedFilter> filters,
                           const Game& game) {
    TicketPlan plan;
    plan.blues = pool.blues;
    plan.game = &game;
    const NumberSet reds = pool.redSet();
    std::vector<NumberSet> sets;
    forEachSubset(reds, game.redsDrawn, [&](NumberSet set) {
        if (keptByAll(filters, sixOf(set), game)) {
            sets.push_back(set);
        }
    });
    // In the order of their reds: of two sets, the one holding the smallest number that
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
    plan.game = wheel.task.game;
    for (const auto& reds : wheel.tickets) {
        plan.redSets.push_back(
            setOf(std::vector<int>(reds.begin(), reds.begin() + plan.game->redsDrawn)));
    }
    return plan;
}

}  // namespace strikeout
