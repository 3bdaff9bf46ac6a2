#pragma once
// The ticket file that `check` and `money` read: one option and one reader, so both commands
// name, describe and refuse a file alike; and the words of the ticket options other commands
// share.

#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/tickets/play.h"

namespace CLI {
class App;
}

namespace strikeout::cli {

// --tickets FILE, required.
void addTicketFileOption(CLI::App* command, std::string& path);
// --add-on: the tickets were bought with 追加.
void addAddOnOption(CLI::App* command, bool& addOn);

// The plays of `game` in the file (单式, 复式, 胆拖); nullopt, with the fault told on stderr, when
// it cannot be read, holds a bad line or holds no play.
std::optional<std::vector<Play>> readPlaysOrTell(const std::string& path,
                                                 const Game& game = kShuangseqiu);

// How many front numbers a pool of the game takes, for a command's help: "6 to 33 of 1-33".
std::string poolNumbersText(const Game& game);

// Whether --add-on fits the game; when it does not, tells why on stderr (the command then exits
// with kUsageError).
bool addOnFits(const Game& game, bool addOn);

}  // namespace strikeout::cli
