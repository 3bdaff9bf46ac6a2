// strikeout-cli: the core of Strikeout without a window, for scripts and headless use.

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    return strikeout::cli::runCli(argc, argv);
}
