// strikeout-cli init: creates a database file with the draw history and the starter formulas.

#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/starter_database.h"

namespace strikeout::cli {
namespace {

#ifndef STRIKEOUT_DATA_DIR
#define STRIKEOUT_DATA_DIR "data"
#endif

struct InitOptions {
    std::string history = STRIKEOUT_DATA_DIR "/ssq_history.csv";
    std::string formulas = STRIKEOUT_DATA_DIR "/starter_formulas.txt";
    bool force = false;
};

int runInit(const GlobalOptions& global, const InitOptions& options) {
    if (global.dbPath.empty()) {
        return userError("--db PATH is required");
    }
    std::error_code ec;
    if (std::filesystem::exists(global.dbPath, ec) && !options.force) {
        return userError(global.dbPath + " exists already; add --force to replace it");
    }
    auto made =
        createStarterDatabase(global.dbPath, {options.history, options.formulas}, options.force);
    if (!made) {
        return userError(made.error());
    }
    std::cout << "created " << global.dbPath << " with " << made->draws << " draws and "
              << made->formulas << " verified formulas\n";
    return kSuccess;
}

}  // namespace

void addInitCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto init = std::make_shared<InitOptions>();
    CLI::App* command = app.add_subcommand("init", "create a database with history and formulas");
    command->add_option("--history", init->history, "draw history CSV")->capture_default_str();
    command->add_option("--formulas", init->formulas, "formula list, one a line")
        ->capture_default_str();
    command->add_flag("--force", init->force, "replace an existing file");
    command->callback(
        [&run, &options, init] { run = [&options, init] { return runInit(options, *init); }; });
}

}  // namespace strikeout::cli
