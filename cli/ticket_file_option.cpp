#include "cli/ticket_file_option.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/cli_support.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/tickets_checked.h"

namespace strikeout::cli {

void addTicketFileOption(CLI::App* command, std::string& path) {
    command
        ->add_option("--tickets", path,
                     "ticket file, one ticket a line (\"01 05 12 18 25 33+07\", UTF-8 or GBK)")
        ->type_name("FILE")
        ->required();
}

void addAddOnOption(CLI::App* command, bool& addOn) {
    command->add_flag(
        "--add-on", addOn,
        "the tickets were bought with the add-on (大乐透 追加: 1 yuan more a ticket)");
}

std::optional<std::vector<Ticket>> readTicketsOrTell(const std::string& path, const Game& game) {
    auto tickets = ticketsOfFile(path, game);
    if (!tickets) {
        userError(tickets.error());
        return std::nullopt;
    }
    return std::move(*tickets);
}

bool addOnFits(const Game& game, bool addOn) {
    if (!addOn || game.addOnPrice > 0) {
        return true;
    }
    std::cerr << "strikeout-cli: --add-on：" << noAddOnText(game) << '\n' << kSeeHelp << '\n';
    return false;
}

}  // namespace strikeout::cli
