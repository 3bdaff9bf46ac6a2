#include "cli/commands.h"

namespace strikeout::cli {

std::span<const CommandRegistrar> allCommands() {
    // One command a line, in the order --help lists them.
    // clang-format off
    static const CommandRegistrar kCommands[] = {
        &addInitCommand,
        &addDrawsCommand,
        &addBacktestCommand,
        &addVerifyAllCommand,
        &addUpdateCommand,
        &addImportCommand,
        &addAddDrawCommand,
        &addHotColdCommand,
        &addSearchCommand,
        &addComputeCommand,
        &addStatsCommand,
        &addStrategyCommand,
        &addMineCommand,
        &addMineMergeCommand,
        &addWheelCommand,
        &addTicketsCommand,
        &addCheckCommand,
        &addMoneyCommand,
        &addLedgerCommand,
    };
    // clang-format on
    return kCommands;
}

}  // namespace strikeout::cli
