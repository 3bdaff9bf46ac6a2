// strikeout-cli update: brings the draws up to date from the results site, as the draw-record
// page's "更新" does. Progress labels go to standard error, the final label to standard output
// (to standard error, with exit code 1, when the draws could not be stored).

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/draws/web_update.h"

namespace strikeout::cli {
namespace {

int runUpdate(const GlobalOptions& global, const WebUpdateOptions& options) {
    if (options.maxPages < 1) {
        return userError("--max-pages must be at least 1");
    }
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    WebUpdateEvents events;
    events.label = [](const std::string& label) { std::cerr << label << '\n'; };
    WebUpdateResult result = runWebUpdate(db, options, events);
    if (!result.stored) {
        return userError(result.label);
    }
    if (result.skipped > 0) {
        std::cerr << skippedNote(result.skipped) << '\n';
    }
    std::cout << result.label << '\n';
    // The library's statistics follow the draws at once, over the new draws only.
    const LibraryRefresh refresh = refreshLibrary(db);
    if (!refresh.ok) {
        return userError(refresh.line);
    }
    if (refresh.verified > 0) {
        std::cerr << refresh.line << '\n';
    }
    // Stopping short of the newest stored draw leaves a gap in the history: scripts must see it.
    return result.end == UpdateEnd::ReachedNewest ? kSuccess : kUserError;
}

}  // namespace

void addUpdateCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto update = std::make_shared<WebUpdateOptions>();
    CLI::App* command = app.add_subcommand("update", "read new draws from the results site");
    command->add_option("--site", update->site, "the results site's base address")
        ->capture_default_str();
    command->add_option("--max-pages", update->maxPages, "the most list pages to read")
        ->capture_default_str();
    command->callback([&run, &options, update] {
        run = [&options, update] { return runUpdate(options, *update); };
    });
}

}  // namespace strikeout::cli
