#include "core/ledger/ledger_play.h"

#include "core/prizes/ticket_check.h"
#include "core/prizes/tickets_checked.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

Result<std::string> playLineOf(std::string_view line, const Game& game) {
    auto ticket = parseTicketLine(line, game);
    if (!ticket) {
        return Error{ticket.error()};
    }
    return ticketLine(*ticket, TicketForm::Plus);
}

Result<std::vector<std::string>> playLinesOfText(std::string_view text, const Game& game) {
    auto tickets = parseTicketText(text, game);
    if (!tickets) {
        return Error{tickets.error()};
    }
    if (tickets->empty()) {
        return Error{"没有要记下的号码"};
    }
    std::vector<std::string> plays;
    for (const Ticket& ticket : *tickets) {
        plays.push_back(ticketLine(ticket, TicketForm::Plus));
    }
    return plays;
}

Result<std::vector<std::string>> playLinesOfFile(const std::string& path, const Game& game) {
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

Result<PlayJudged> judgePlay(const Game& game, const std::string& play, const Draw& draw,
                             const DrawPayout& payout, bool addOn) {
    auto ticket = parseTicketLine(play, game);
    if (!ticket) {
        return Error{ticket.error()};
    }
    const TicketCheck check = checkTicket(game, *ticket, draw, payout, addOn);
    PlayJudged judged;
    judged.tickets = 1;
    judged.wins[static_cast<std::size_t>(check.grade)] = 1;
    if (check.grade > 0) {
        const bool known = check.amount && (!addOn || check.addOn);
        judged.won = known ? *check.amount + (addOn ? *check.addOn : 0) : 0;
        judged.unknownAmounts = known ? 0 : 1;
    }
    return judged;
}

}  // namespace strikeout
