// strikeout-cli: the core of Strikeout without a window, for scripts and headless use.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/common/utf8_text.h"

namespace {

// When no subcommand was recognised, the first word left over names an unknown one; prints
// why and returns true.
bool reportUnknownSubcommand(CLI::App& app) {
    if (!app.get_subcommands().empty()) {
        return false;
    }
    for (const std::string& word : app.remaining()) {
        if (!word.empty() && word.front() != '-') {
            std::string known;
            for (const CLI::App* command : app.get_subcommands({})) {
                known += (known.empty() ? "" : ", ") + command->get_name();
            }
            std::cerr << "strikeout-cli: unknown subcommand '" << strikeout::quotedInput(word)
                      << "' (one of " << known << ")\nRun with --help for more information.\n";
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace strikeout::cli;
    CLI::App app{"Strikeout command line: draw history, formula back-tests and predictions"};
    app.require_subcommand(1);
    GlobalOptions options;
    app.add_option("--db", options.dbPath, "the database file");
    Runner run;
    for (CommandRegistrar add : allCommands()) {
        add(app, options, run);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (!reportUnknownSubcommand(app)) {
            app.exit(e);
        }
        return kUsageError;
    }
    return run ? run() : kUsageError;
}
