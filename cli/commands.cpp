#include "cli/commands.h"

namespace strikeout::cli {

std::span<const CommandRegistrar> allCommands() {
    static const CommandRegistrar kCommands[] = {
        &addInitCommand,
        &addDrawsCommand,
        &addUpdateCommand,
        &addAddDrawCommand,
        &addHotColdCommand,
    };
    return kCommands;
}

}  // namespace strikeout::cli
