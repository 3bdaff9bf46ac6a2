#include "cli/commands.h"

namespace strikeout::cli {

std::span<const CommandRegistrar> allCommands() {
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
    };
    return kCommands;
}

}  // namespace strikeout::cli
