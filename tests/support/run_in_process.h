#pragma once
// Runs strikeout-cli inside the test's own process (so its database goes through whatever VFS the
// test installed) and captures its exit code and output. The test must link strikeout_cli.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace strikeout::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline CliRun runInProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "strikeout-cli");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    CliRun run;
    run.exitCode = cli::runCli(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace strikeout::testing
