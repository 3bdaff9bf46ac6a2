#pragma once
// The subcommands of strikeout-cli, each defined in its own <name>_command.cpp.

#include <span>

#include "cli/cli_support.h"

namespace strikeout::cli {

void addInitCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addDrawsCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addBacktestCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addVerifyAllCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addHotColdCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addUpdateCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addImportCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addAddDrawCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addSearchCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addComputeCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addStatsCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addStrategyCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addMineCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addMineMergeCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addWheelCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addTicketsCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addCheckCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addMoneyCommand(CLI::App& app, const GlobalOptions& options, Runner& run);
void addLedgerCommand(CLI::App& app, const GlobalOptions& options, Runner& run);

std::span<const CommandRegistrar> allCommands();

}  // namespace strikeout::cli
