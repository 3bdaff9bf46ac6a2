#pragma once
// The ticket file that `check` and `money` read: one option and one reader, so both commands
// name, describe and refuse a file alike.

#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/tickets/ticket_file.h"

namespace CLI {
class App;
}

namespace strikeout::cli {

// --tickets FILE, required.
void addTicketFileOption(CLI::App* command, std::string& path);
// --add-on: the tickets were bought with 追加.
void addAddOnOption(CLI::App* command, bool& addOn);

// The tickets of `game` in the file; nullopt, with the fault told on stderr, when it cannot be
// read, holds a bad line or holds no ticket.
std::optional<std::vector<Ticket>> readTicketsOrTell(const std::string& path,
                                                     const Game& game = kShuangseqiu);

// Whether --add-on fits the game; when it does not, tells why on stderr (the command then exits
// with kUsageError).
bool addOnFits(const Game& game, bool addOn);

}  // namespace strikeout::cli
