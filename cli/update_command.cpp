// strikeout-cli update: brings the draws up to date from the results sources, as the
// draw-record page's "更新" does. Progress labels go to standard error, the final label to
// standard output (to standard error, with exit code 3, when the draws could not be stored),
// followed there by a line on the prizes stored when the update stored or kept any, and a line
// for each new draw that 我的投注 holds plays for.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/db/draw_table.h"
#include "core/draws/web_update.h"
#include "core/ledger/ledger_report.h"

namespace strikeout::cli {
namespace {

struct UpdateOptions {
    WebUpdateOptions web;
    std::string source = "auto";
};

int runUpdate(const GlobalOptions& global, UpdateOptions options) {
    if (options.web.maxPages < 1) {
        return userError("--max-pages 至少是 1");
    }
    if (options.source != "auto") {
        auto source = sourceNamed(options.source);
        if (!source) {
            return userError("不认识的 --source：" + options.source);
        }
        options.web.sources = {*source};
    }
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    for (SourceId source : options.web.sources) {
        if (!sourceOfGame(source, db.game())) {
            std::cerr << "--source: " << otherGameSourceNote(sourceName(source), db.game().name)
                      << "\nRun with --help for more information.\n";
            return kUsageError;
        }
    }
    WebUpdateEvents events;
    events.label = [](const std::string& label) { std::cerr << label << '\n'; };
    // The library's statistics follow the draws in the same transaction, over the new draws only.
    LibraryRefresh refresh;
    options.web.beforeCommit = [&db, &refresh]() -> Status {
        refresh = refreshLibrary(db);
        return refresh.ok ? success() : Status(Error{refresh.line});
    };
    auto newestBefore = greatestIssue(db);
    if (!newestBefore) {
        return userError(newestBefore.error());
    }
    WebUpdateResult result = runWebUpdate(db, options.web, events);
    if (!result.stored) {
        return storageError(result.label);
    }
    if (result.skipped > 0) {
        std::cerr << skippedNote(result.skipped) << '\n';
    }
    std::cout << result.label << '\n';
    if (auto prizes = prizesNote(result.prizesStored, result.prizesKept, result.prizesDisputed);
        !prizes.empty()) {
        std::cout << prizes << '\n';
    }
    if (refresh.verified > 0) {
        std::cerr << refresh.line << '\n';
    }
    // The player's plays for the draws just stored, judged at once.
    if (result.inserted > 0) {
        auto lines = ledgerLinesAfterUpdate(db, newestBefore->value_or(""));
        if (!lines) {
            return userError(lines.error());
        }
        for (const std::string& line : *lines) {
            std::cout << line << '\n';
        }
    }
    // Stopping short of the newest stored draw, or at an issue in doubt or out of order, leaves
    // the history incomplete: scripts must see it.
    return updateComplete(result) ? kSuccess : kUserError;
}

}  // namespace

void addUpdateCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto update = std::make_shared<UpdateOptions>();
    CLI::App* command = app.add_subcommand("update", "read new draws from the results sources");
    command
        ->add_option("--source", update->source,
                     "auto (双色球: 17500, zhcw, cwl, 500, pages in turn; 大乐透: sporttery) or "
                     "one of the game's")
        ->check(CLI::IsMember({"auto", "17500", "zhcw", "cwl", "500", "pages", "sporttery"}))
        ->capture_default_str();
    command
        ->add_option("--site", update->web.site,
                     "replaces scheme, host and port of the sources' addresses (a mirror)")
        ->type_name("URL");
    command->add_option("--max-pages", update->web.maxPages, "the most pages of a paged source")
        ->capture_default_str();
    command->callback([&run, &options, update] {
        run = [&options, update] { return runUpdate(options, *update); };
    });
}

}  // namespace strikeout::cli
