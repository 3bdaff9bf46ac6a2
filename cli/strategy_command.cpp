// strikeout-cli strategy: the strategy back-test — the search run before each of the newest
// draws, and how often the numbers it would have killed were drawn, against chance.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/analysis/strategy_backtest.h"
#include "core/analysis/strategy_report.h"
#include "core/db/formula_table.h"
#include "core/formula/draw_history.h"
#include "core/prediction/formula_search.h"

namespace strikeout::cli {
namespace {

struct StrategyCommandOptions {
    std::string page = "red";
    std::string sign = ">";
    std::string accuracy;  // the page's initial text when not given
    std::string runKind = "连对";
    std::string count;
    std::string longestRun = "最高连对";
    std::string sign1 = ">";
    std::string longestValue = "0";
    std::string mode = "单码";
    int killAt = 1;
    int targets = 100;
    int threads = 0;
    bool json = false;
};

int runStrategy(const GlobalOptions& global, const StrategyCommandOptions& options) {
    const Ball ball = options.page == "red" ? Ball::Red : Ball::Blue;
    StrategySettings settings;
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
    settings.runKind = options.runKind;
    settings.blueMode = ball == Ball::Blue ? options.mode : std::string();
    settings.killAt = options.killAt;
    settings.targets = options.targets;

    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    const std::vector<std::string> formulas = formulaTexts(db);
    const DrawHistoryPtr history = loadDrawHistory(db);
    StrategyOptions run;
    run.threads = options.threads > 0 ? options.threads - 1 : 0;
    if (stderrIsTerminal()) {
        run.progress = [](long long done, long long total) {
            std::cerr << '\r' << done << '/' << total << (done == total ? "\n" : "") << std::flush;
        };
    }
    const auto result = runStrategyBacktest(formulas, *history, settings, run);
    if (!result) {
        return userError(result.error());
    }
    std::cout << (options.json ? strategyJson(*result) : strategyLines(*result));
    return kSuccess;
}

}  // namespace

void addStrategyCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto strategy = std::make_shared<StrategyCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "strategy",
        "back-test a search: run it before each of the newest draws, kill what the passing "
        "formulas call and compare the wrong kills with chance");
    command->add_option("--page", strategy->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--sign", strategy->sign, "accuracy sign: >, < or =")
        ->capture_default_str();
    command->add_option("--accuracy", strategy->accuracy,
                        "accuracy threshold (default 81.81 red, 93.75 blue)");
    command->add_option("--run", strategy->runKind, "连对 or 连错")->capture_default_str();
    command->add_option("--count", strategy->count, "次数: the recent run must be this long")
        ->required();
    command->add_option("--longest", strategy->longestRun, "最高连对 or 最高连错")
        ->capture_default_str();
    command->add_option("--sign1", strategy->sign1, "longest-run sign: >, < or =")
        ->capture_default_str();
    command->add_option("--longest-value", strategy->longestValue, "longest-run threshold")
        ->capture_default_str();
    command->add_option("--mode", strategy->mode, "blue call mode: 单码, 单双 or 大小")
        ->check(CLI::IsMember({"单码", "单双", "大小"}))
        ->capture_default_str();
    command
        ->add_option("--kill-at", strategy->killAt,
                     "kill a number called by at least this many passing formulas")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command->add_option("--targets", strategy->targets, "how many of the newest draws to test on")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command->add_option("--threads", strategy->threads, "threads (0: one per core)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command->add_flag("--json", strategy->json, "one JSON object");
    command->callback([&run, &options, strategy] {
        run = [&options, strategy] { return runStrategy(options, *strategy); };
    });
}

}  // namespace strikeout::cli
