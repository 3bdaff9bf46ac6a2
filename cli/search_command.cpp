// strikeout-cli search: the formula search of the red or blue page, without the window.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/search_criteria_options.h"
#include "core/analysis/search_chance.h"
#include "core/common/run_statistics.h"
#include "core/history/draw_history.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/search_report.h"

namespace strikeout::cli {
namespace {

struct SearchOptions : SearchCriteriaOptions {
    std::string issue;
    bool json = false;
};

int runSearch(const GlobalOptions& global, const SearchOptions& options) {
    SearchSettings settings;
    const Ball ball = options.ball();
    settings.count = searchCount(options.count);
    if (settings.count == 0) {
        return userError("--count 必须是不小于 1 的整数");
    }
    settings.ball = ball;
    settings.criteria = options.filter();
    if (!settings.criteria) {
        return kUsageError;
    }
    settings.issue = options.issue;
    settings.runKind = options.currentRun();
    settings.blueMode = options.blueMode();

    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    if (!modeFitsGame(ball, settings.blueMode, history->game())) {
        return kUsageError;
    }
    // The default threshold is the game's chance accuracy.
    settings.criteria = options.filter(history->game());
    if (!issueFitsGame(history->game(), options.issue)) {
        return kUsageError;
    }
    if (!history->indexOf(options.issue)) {
        return issueNotInHistory(options.issue, *history);
    }
    std::vector<SearchPass> passed;
    SearchEvents events;
    events.passed = [&passed](const SearchPass& pass, long long) { passed.push_back(pass); };
    if (stderrIsTerminal()) {
        events.progress = [](long long done, long long total) {
            if (done == total || done % 1000 == 0) {
                std::cerr << '\r' << done << '/' << total << (done == total ? "\n" : "")
                          << std::flush;
            }
        };
    }
    const CancelFlag never;
    const SearchOutcome outcome = runFormulaSearch(db, *history, settings, never, events);
    if (options.json) {
        std::cout << searchJson(outcome, passed,
                                passesByChance(outcome.candidates, settings, history->game()));
    } else {
        // The list's header, as the pages head it, then its rows and the totals.
        std::cout << "公式";
        for (std::string_view name : kStatisticsNames) {
            std::cout << '\t' << name;
        }
        std::cout << '\n' << searchLines(outcome, passed);
    }
    return kSuccess;
}

}  // namespace

void addSearchCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto search = std::make_shared<SearchOptions>();
    CLI::App* command = app.add_subcommand(
        "search", "search the library as the red or blue page does and list the passing formulas");
    addSearchCriteriaOptions(command, *search);
    addKindOption(command, search->kind);
    command->add_option("--issue", search->issue, "the newest draw to look back from")
        ->required()
        ->check(issueOfSomeGame());
    command->add_flag("--json", search->json, "one JSON object");
    command->callback([&run, &options, search] {
        run = [&options, search] { return runSearch(options, *search); };
    });
}

}  // namespace strikeout::cli
