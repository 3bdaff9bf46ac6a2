#pragma once
// What every subcommand of strikeout-cli shares: the global options, exit codes and messages.

#include <functional>
#include <string>
#include <vector>

#include "core/db/database.h"
#include "core/history/draw_history.h"

namespace CLI {
class App;
}

namespace strikeout::cli {

// The exit codes of every subcommand (listed in --help and the README):
// 0 success; 1 a user error (a formula rejected, an issue in doubt, a file that cannot be read);
// 2 bad usage; 3 nothing was stored: writing to the database failed (a full disk, say).
enum ExitCode : int { kSuccess = 0, kUserError = 1, kUsageError = 2, kStorageError = 3 };

struct GlobalOptions {
    std::string dbPath;  // --db; empty: the usual place (see databasePath)
    // --game: "ssq" or "dlt"; empty: the file's own game (双色球 for the default file).
    std::string game;
    // The words after the "--" that ends the options of a command taking formulas, in order.
    std::vector<std::string> afterOptionsEnd;
};

// A subcommand registers itself on the app and, when chosen, sets `run` to its work.
using Runner = std::function<int()>;
using CommandRegistrar = void (*)(CLI::App& app, const GlobalOptions& options, Runner& run);

// The line under a usage error of our own, as CLI11 adds one under its own.
inline constexpr const char* kSeeHelp = "运行 strikeout-cli --help 查看用法";

// Prints "strikeout-cli: <message>" on standard error and returns kUserError.
int userError(const std::string& message);

// Prints "strikeout-cli: <message>" on standard error and returns kStorageError.
int storageError(const std::string& message);

// The game --game names; the first game when it names none.
const Game& chosenGame(const GlobalOptions& options);

// The database file: --db when given, otherwise the game's default file (Database1.db for
// 双色球) beside the program when it is there, otherwise the one in the per-user data folder.
std::string databasePath(const GlobalOptions& options);

// Whether the last openDatabase failed because --game disagreed with the file's game: the
// command then exits with kUsageError (runCli sees to it).
bool gameDisagreed();

// Whether the last openDatabase failed in the storage (a full disk, say: the file is there but
// could not be opened for writing): the command then exits with kStorageError (runCli sees to
// it), as when a later write fails.
bool storageFailedAtOpen();

// Opens the database file (read-only for a command that only reads, once an older file is
// brought up to date); on failure prints why and returns false.
bool openDatabase(const GlobalOptions& options, Database& db, Access access = Access::ReadWrite);

// Opens the database file as openDatabase does and reads its draw history; on failure prints
// why ("读取开奖记录失败：…" when the draws cannot be read) and returns null: the command exits
// with kUserError.
DrawHistoryPtr openHistory(const GlobalOptions& options, Database& db,
                           Access access = Access::ReadWrite);

// True when standard error is a terminal (progress is shown only then).
bool stderrIsTerminal();

}  // namespace strikeout::cli
