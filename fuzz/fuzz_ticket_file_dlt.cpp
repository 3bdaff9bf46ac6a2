// The ticket file reader on any bytes, read as 大乐透 tickets: it either names the line it cannot
// read, or gives tickets of five distinct front numbers of 1..35 smallest first (the sixth place
// empty) and two back numbers of 1..12 smaller first, no more tickets than lines, which every
// form and encoding of the writer reads back unchanged.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/tickets/ticket_file.h"

namespace {

using namespace strikeout;

const Game& kGame = kDaletou;

bool inRange(const Ticket& ticket) {
    const auto fronts = static_cast<std::size_t>(kGame.redsDrawn);
    for (std::size_t i = 0; i < ticket.reds.size(); ++i) {
        const bool fits = i < fronts ? kGame.isRed(ticket.reds[i]) &&
                                           (i == 0 || ticket.reds[i - 1] < ticket.reds[i])
                                     : ticket.reds[i] == 0;
        if (!fits) {
            return false;
        }
    }
    return kGame.isBlue(ticket.blue) && kGame.isBlue(ticket.blue2) && ticket.blue < ticket.blue2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tickets = parseTicketText(bytes, kGame);
    if (!tickets) {
        if (tickets.error().rfind("第 ", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                std::count(bytes.begin(), bytes.end(), '\r') + 1);
    if (tickets->size() > lines || !std::all_of(tickets->begin(), tickets->end(), inRange)) {
        std::abort();
    }
    for (const TicketForm form : {TicketForm::Plus, TicketForm::Bar, TicketForm::Blanks}) {
        for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Gbk}) {
            const auto written = ticketFileBytes(*tickets, form, encoding);
            if (!written) {
                std::abort();
            }
            const auto again = parseTicketText(*written, kGame);
            if (!again || *again != *tickets) {
                std::abort();
            }
        }
    }
    return 0;
}
