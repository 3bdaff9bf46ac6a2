#include "cli/ticket_file_option.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/cli_support.h"
#include "core/prizes/plays_checked.h"
#include "core/prizes/prize_rules.h"

namespace strikeout::cli {

void addTicketFileOption(CLI::App* command, std::string& path) {
    command
        ->add_option("--tickets", path,
                     "ticket file, one play a line: 单式 \"01 05 12 18 25 33+07\", 复式 with more "
                     "numbers, 胆拖 \"01 05#12 18 25 31 33+07\" (UTF-8 or GBK)")
        ->type_name("FILE")
        ->required();
}

void addAddOnOption(CLI::App* command, bool& addOn) {
    command->add_flag(
        "--add-on", addOn,
        "the tickets were bought with the add-on (大乐透 追加: 1 yuan more a ticket)");
}

std::string poolNumbersText(const Game& game) {
    return std::to_string(game.redsDrawn) + " to " + std::to_string(game.reds) + " of 1-" +
           std::to_string(game.reds);
}

std::optional<std::vector<Play>> readPlaysOrTell(const std::string& path, const Game& game) {
    auto plays = playsOfFile(path, game);
    if (!plays) {
        userError(plays.error());
        return std::nullopt;
    }
    return std::move(*plays);
}

bool addOnFits(const Game& game, bool addOn) {
    if (!addOn || game.addOnPrice > 0) {
        return true;
    }
    std::cerr << "strikeout-cli: --add-on：" << noAddOnText(game) << '\n' << kSeeHelp << '\n';
    return false;
}

}  // namespace strikeout::cli
