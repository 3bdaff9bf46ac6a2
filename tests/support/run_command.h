#pragma once
// Runs a program with arguments and captures its exit code and output (for CLI tests).

#include <string>
#include <vector>

namespace strikeout::testing {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CommandResult runCommand(const std::vector<std::string>& arguments);

}  // namespace strikeout::testing
