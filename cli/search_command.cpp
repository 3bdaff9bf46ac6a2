// strikeout-cli search: the formula search of the red or blue page, without the window.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/analysis/chance_model.h"
#include "core/formula/draw_history.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/search_report.h"

namespace strikeout::cli {
namespace {

struct SearchOptions {
    std::string page = "red";
    std::string issue;
    std::string sign = ">";
    std::string accuracy;  // the page's initial text when not given
    std::string runKind = "连对";
    std::string count;
    std::string longestRun = "最高连对";
    std::string sign1 = ">";
    std::string longestValue = "0";
    std::string mode = "单码";
    bool json = false;
};

int runSearch(const GlobalOptions& global, const SearchOptions& options) {
    SearchSettings settings;
    const Ball ball = options.page == "red" ? Ball::Red : Ball::Blue;
    settings.count = searchCount(options.count);
    if (settings.count == 0) {
        return userError("--count must be a whole number of at least 1");
    }
    settings.criteria = SearchCriteria{
        ball,
        options.sign,
        options.accuracy.empty() ? std::string(initialAccuracyText(ball)) : options.accuracy,
        options.longestRun,
        options.sign1,
        options.longestValue};
    settings.issue = options.issue;
    settings.runKind = options.runKind;
    settings.blueMode = ball == Ball::Blue ? options.mode : std::string();
    if (!criteriaQuery(settings.criteria)) {
        std::cerr << "strikeout-cli: --accuracy and --longest-value must be numbers\n"
                     "Run with --help for more information.\n";
        return kUsageError;
    }

    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    const DrawHistoryPtr history = loadDrawHistory(db);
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
    const double expected = expectedPassesByChance(
        outcome.candidates, chanceOfRight(ball, blueModeFromText(settings.blueMode)),
        settings.runKind, settings.count);
    std::cout << (options.json ? searchJson(outcome, passed, expected)
                               : searchLines(outcome, passed));
    return kSuccess;
}

}  // namespace

void addSearchCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto search = std::make_shared<SearchOptions>();
    CLI::App* command = app.add_subcommand(
        "search", "search the library as the red or blue page does and list the passing formulas");
    command->add_option("--page", search->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--issue", search->issue, "the newest draw to look back from")
        ->required()
        ->check(issueNumber());
    command->add_option("--sign", search->sign, "accuracy sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--accuracy", search->accuracy,
                        "accuracy threshold (default 81.81 red, 93.75 blue)");
    command->add_option("--run", search->runKind, "连对 or 连错")
        ->check(oneOfTexts(kRunKindTexts))
        ->capture_default_str();
    command->add_option("--count", search->count, "次数: the recent run must be this long")
        ->required()
        ->check(wholeNumberFrom(1));
    command->add_option("--longest", search->longestRun, "最高连对 or 最高连错")
        ->check(oneOfTexts(kLongestRunTexts))
        ->capture_default_str();
    command->add_option("--sign1", search->sign1, "longest-run sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--longest-value", search->longestValue, "longest-run threshold")
        ->capture_default_str();
    command->add_option("--mode", search->mode, "blue call mode: 单码, 单双 or 大小")
        ->check(oneOfTexts(kBlueModeTexts))
        ->capture_default_str();
    command->add_flag("--json", search->json, "one JSON object");
    command->callback([&run, &options, search] {
        run = [&options, search] { return runSearch(options, *search); };
    });
}

}  // namespace strikeout::cli
