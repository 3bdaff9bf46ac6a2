#pragma once
// Checks of option values against the texts the pages offer; a failed check is a usage error
// (exit 2) with a message that names the option, the value and what is allowed.

#include <span>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "core/history/draw_history.h"

namespace strikeout::cli {

// One of `texts`, e.g. the items of a page's drop-down list.
CLI::Validator oneOfTexts(std::span<const std::string_view> texts);
// The most worker threads a command takes: each costs memory, and no machine has more cores.
inline constexpr long long kMostThreads = 1024;

// A whole number (digits, an optional minus) from `least` to `most`.
CLI::Validator wholeNumberFrom(long long least, long long most = 1'000'000'000);
// A 7-digit issue number.
CLI::Validator issueNumber();

// Lets `command` take every word that is not one of its options as a formula, word for word:
// "[]", "[红6],1" and "-红1" are formulas too. Call formulaWords from its callback.
void takeFormulaWords(CLI::App* command);
// The formulas given, in order. Throws a usage error when there is none or a word looks like a
// misspelt option ("--jsno").
std::vector<std::string> formulaWords(const CLI::App& command);

// After a failed parse: when no subcommand was recognised and a word was left over, prints
// "unknown subcommand 'WORD' (one of ...)" and returns true.
bool reportUnknownSubcommand(CLI::App& app);

// Prints why an --issue that is not a draw of the history is refused; returns kUsageError.
int issueNotInHistory(std::string_view issue, const DrawHistory& history);

}  // namespace strikeout::cli
