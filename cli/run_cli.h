#pragma once
// The whole command line of strikeout-cli as one call: parses argv, runs the chosen subcommand
// and returns its exit code.

namespace strikeout::cli {

int runCli(int argc, char** argv);

}  // namespace strikeout::cli
