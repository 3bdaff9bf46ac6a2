#include "core/ledger/ledger_play.h"

#include "core/prizes/tickets_checked.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

Result<std::string> readPlay(std::string_view line, const Game& game) {
    auto ticket = parseTicketLine(line, game);
    if (!ticket) {
        return Error{ticket.error()};
    }
    return ticketLine(*ticket, TicketForm::Plus);
}

Result<std::vector<std::string>> readPlayFile(const std::string& path, const Game& game) {
    auto tickets = ticketsOfFile(path, game);
    if (!tickets) {
        return Error{tickets.error()};
    }
    std::vector<std::string> plays;
    plays.reserve(tickets->size());
    for (const Ticket& ticket : *tickets) {
        plays.push_back(ticketLine(ticket, TicketForm::Plus));
    }
    return plays;
}

}  // namespace strikeout
