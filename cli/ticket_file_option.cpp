#include "cli/ticket_file_option.h"

#include <CLI/CLI.hpp>

#include "cli/cli_support.h"
#include "core/prizes/tickets_checked.h"

namespace strikeout::cli {

void addTicketFileOption(CLI::App* command, std::string& path) {
    command
        ->add_option("--tickets", path,
                     "ticket file, one ticket a line (\"01 05 12 18 25 33+07\", UTF-8 or GBK)")
        ->type_name("FILE")
        ->required();
}

std::optional<std::vector<Ticket>> readTicketsOrTell(const std::string& path) {
    auto tickets = ticketsOfFile(path);
    if (!tickets) {
        userError(tickets.error());
        return std::nullopt;
    }
    return std::move(*tickets);
}

}  // namespace strikeout::cli
