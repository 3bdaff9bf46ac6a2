// The ticket file reader on any bytes: it either names the line it cannot read, or gives tickets
// whose numbers are all in range (six distinct reds of 1..33 smallest first, a blue of 1..16),
// no more tickets than lines, which every form and encoding of the writer reads back unchanged.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/tickets/ticket_file.h"

namespace {

using namespace strikeout;

bool inRange(const Ticket& ticket) {
    for (std::size_t i = 0; i < ticket.reds.size(); ++i) {
        if (!kGameRules.isRed(ticket.reds[i]) || (i > 0 && ticket.reds[i - 1] >= ticket.reds[i])) {
            return false;
        }
    }
    return kGameRules.isBlue(ticket.blue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tickets = parseTicketText(bytes);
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
            const auto again = parseTicketText(*written);
            if (!again || *again != *tickets) {
                std::abort();
            }
        }
    }
    return 0;
}
