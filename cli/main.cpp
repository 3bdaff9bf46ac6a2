// strikeout-cli: the core of Strikeout without a window, for scripts and headless use.

#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "core/common/os_console.h"

int main(int argc, char** argv) {
    // UTF-8 out and in, whatever the console's own code page.
    const strikeout::ConsoleText console;
    std::vector<std::string> arguments = strikeout::ConsoleText::arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    return strikeout::cli::runCli(static_cast<int>(arguments.size()), pointers.data());
}
