/*
 * Converts between plays and tickets: a ticket becomes a play with no bankers, a single play
 * becomes its ticket again, and a larger play is expanded into each ticket it stands for or only
 * counted.
 */
#include "core/tickets/play.h"

namespace strikeout {

std::string_view playFormName(PlayForm form) {
    constexpr std::string_view kNames[] = {"单式", "复式", "胆拖"};
    // Indexes by the enumerator's value, so the names follow the order Single, Multiple, Banker.
    return kNames[static_cast<int>(form)];
}

Play singlePlay(const Ticket& ticket, const Game& game) {
    Play play;
    play.game = &game;
    play.front = {0, setOf(ticket.reds) & ~bitOf(0), game.redsDrawn};
    // Clearing bit 0 drops a zero blue2, so a game with one back number gets a back side of one
    // number.
    play.back = {0, setOf({ticket.blue, ticket.blue2}) & ~bitOf(0), game.bluesDrawn};
    return play;
}

Ticket ticketOf(const Play& play) {
    Ticket ticket;
    ticket.reds = sixOf(play.front.bankers | play.front.drags);
    const std::vector<int> blues = numbersOf(play.back.bankers | play.back.drags);
    ticket.blue = blues.empty() ? 0 : blues[0];
    ticket.blue2 = blues.size() > 1 ? blues[1] : 0;
    return ticket;
}

std::vector<Ticket> ticketsOf(const Play& play) {
    std::vector<Ticket> tickets;
    tickets.reserve(static_cast<std::size_t>(play.tickets()));
    std::vector<NumberSet> backs;
    // Back choices are gathered once and reused for each front choice; e.g. 7 reds and 2 blues
    // give 7 front choices times 2 back choices, 14 tickets, as reserved above.
    forEachSubset(play.back.drags, play.back.picked(),
                  [&](NumberSet chosen) { backs.push_back(play.back.bankers | chosen); });
    forEachSubset(play.front.drags, play.front.picked(), [&](NumberSet chosen) {
        Play one = play;
        one.front = {0, play.front.bankers | chosen, play.front.drawn};
        for (NumberSet back : backs) {
            one.back = {0, back, play.back.drawn};
            tickets.push_back(ticketOf(one));
        }
    });
    return tickets;
}

std::int64_t ticketCount(const std::vector<Play>& plays) {
    std::int64_t count = 0;
    for (const Play& play : plays) {
        count += play.tickets();
    }
    return count;
}

}  // namespace strikeout
