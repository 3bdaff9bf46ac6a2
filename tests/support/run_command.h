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

// unprivileged: run as the user "nobody" when this process is root, so that file permissions
// hold for the program as they do for any user.
CommandResult runCommand(const std::vector<std::string>& arguments, bool unprivileged = false);

}  // namespace strikeout::testing
