#pragma once
// Checks of option values against the texts the pages offer; a failed check is a usage error
// (exit 2) with a message that names the option, the value and what is allowed.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/common/formula_kind.h"
#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/history/draw_history.h"
#include "core/tickets/red_filter.h"

namespace strikeout::cli {

// One of `texts`, e.g. the items of a page's drop-down list.
CLI::Validator oneOfTexts(std::span<const std::string_view> texts);
// The most worker threads a command takes: each costs memory, and no machine has more cores.
inline constexpr long long kMostThreads = 1024;
// --threads N of the commands that work on several threads (verify-all, strategy, mine), with
// its one meaning: N threads at work at once, the command's own thread included; 0 (the
// default) one per core.
void addThreadsOption(CLI::App* command, int& threads);

// --kind number|tail|pick of the commands that judge formulas: how their calls are judged
// (number kills by default).
void addKindOption(CLI::App* command, FormulaKind& kind);

// --filter NAME=LO-HI, repeatable, of the commands that make tickets: the reds of every ticket
// must pass each filter (缩水). The texts are read by redFilters.
void addRedFilterOption(CLI::App* command, std::vector<std::string>& texts);
// The filters of --filter; fails with "--filter：" and what is wrong with the first bad one.
Result<std::vector<RedFilter>> redFilters(const std::vector<std::string>& texts);

// A whole number (digits, an optional minus) from `least` to `most`.
CLI::Validator wholeNumberFrom(long long least, long long most = 1'000'000'000);
// An issue number of some game's digits (7 for 双色球, 5 for 大乐透); issueFitsGame holds it to
// the database's game once that is open.
CLI::Validator issueOfSomeGame();
// Whether `issue` has the game's digits; when it has not, tells why as a refused option is told
// ("--issue: '20260' 不是 7 位期号"), and the command exits with kUsageError.
bool issueFitsGame(const Game& game, const std::string& issue);

// Lets `command` take every word that is not one of its options as a formula, word for word:
// "[]", "[红6],1" and "-红1" are formulas too. Call formulaWords from its callback.
void takeFormulaWords(CLI::App* command);
// The formulas given, in order: the words left over, then `afterOptionsEnd`, the words after a
// "--" (see splitAtOptionsEnd), taken as formulas whatever they look like. Throws a usage error
// when there is none or a word before "--" looks like a misspelt option ("--jsno").
std::vector<std::string> formulaWords(const CLI::App& command,
                                      const std::vector<std::string>& afterOptionsEnd);
// The arguments (argv without the program's name) up to the "--" that ends the options of a
// command taking formulas; the words after it go to `afterOptionsEnd`. Other commands keep
// their "--": the parser hands the words after it to their positional arguments.
std::vector<std::string> splitAtOptionsEnd(const CLI::App& app, std::vector<std::string> args,
                                           std::vector<std::string>& afterOptionsEnd);

// After a failed parse: when no subcommand was recognised and a word was left over, prints
// "unknown subcommand 'WORD' (one of ...)" and returns true.
bool reportUnknownSubcommand(CLI::App& app);

// Prints why an --issue that is not a draw of the history is refused; returns kUsageError.
int issueNotInHistory(std::string_view issue, const DrawHistory& history);

}  // namespace strikeout::cli
