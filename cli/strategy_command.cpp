// strikeout-cli strategy: the strategy back-test — the search run before each of the newest
// draws, and how often the numbers it would have killed (or picked) were drawn, against chance;
// with --tickets, the same in money: the tickets each target's pool buys, what they cost and
// won, and what as many random tickets win on average.

#include <iostream>
#include <map>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/search_criteria_options.h"
#include "core/analysis/strategy_backtest.h"
#include "core/analysis/strategy_money.h"
#include "core/analysis/strategy_report.h"
#include "core/db/formula_table.h"
#include "core/db/prize_table.h"
#include "core/history/draw_history.h"
#include "core/prediction/formula_search.h"
#include "core/tickets/number_pool.h"

namespace strikeout::cli {
namespace {

// The search's forward-record criteria: a strategy back-test judges each target by the record
// before it, so it takes none of them.
constexpr const char* kForwardOptions[] = {"--forward-min-calls", "--forward-sign",
                                           "--forward-accuracy"};

struct StrategyCommandOptions : SearchCriteriaOptions {
    int killAt = 1;
    int targets = 100;
    int threads = 0;
    bool json = false;
    // The strategy in money: the ticket rule and what it needs, read by the callback.
    std::string tickets;
    std::vector<std::string> filters;
    long long maxTickets = kDefaultMaxTickets;
    std::string blues;
    std::string reds;
    std::optional<StrategyMoneySettings> money;
};

// The options of the strategy in money that mean nothing without --tickets.
constexpr const char* kMoneyOptions[] = {"--filter", "--max-tickets", "--blue", "--reds"};

// Reads --tickets and the options beside it into options.money; a usage error (exit 2) when a
// value is wrong or the other colour is missing or given to the wrong strategy.
void readMoneyOptions(const CLI::App& command, StrategyCommandOptions& options) {
    if (options.tickets.empty()) {
        for (const char* name : kMoneyOptions) {
            if (command.get_option(name)->count() > 0) {
                throw CLI::ValidationError(name, "要和 --tickets 一起用");
            }
        }
        return;
    }
    StrategyMoneySettings money;
    auto rule = parseTicketRule(options.tickets);
    if (!rule) {
        throw CLI::ValidationError("--tickets", rule.error());
    }
    money.rule = *rule;
    auto filters = redFilters(options.filters);
    if (!filters) {
        throw CLI::ValidationError(filters.error());
    }
    money.rule.filters = *filters;
    money.rule.maxTickets = options.maxTickets;
    const bool red = options.ball() == Ball::Red;
    if (red) {
        if (command.get_option("--reds")->count() > 0) {
            throw CLI::ValidationError(
                "--reds", "只用于蓝球策略（--page blue）：红球策略的红球是杀剩（或选出）的号码");
        }
        auto blues =
            parseNumberList(options.blues.empty() ? "1-16" : options.blues, 1, kGameRules.blues);
        if (!blues || blues->empty()) {
            throw CLI::ValidationError("--blue", blues ? "至少要一个蓝球" : blues.error());
        }
        money.blues = *blues;
    } else {
        if (command.get_option("--blue")->count() > 0) {
            throw CLI::ValidationError("--blue",
                                       "只用于红球策略：蓝球策略的蓝球是杀剩（或选出）的号码");
        }
        if (options.reds.empty()) {
            throw CLI::ValidationError("--reds",
                                       "蓝球策略要用 --reds 给出每注的红球（6 到 33 个）");
        }
        auto reds = parseNumberList(options.reds, 1, kGameRules.reds);
        if (!reds) {
            throw CLI::ValidationError("--reds", reds.error());
        }
        if (auto pool = makeNumberPool(*reds, {}); !pool) {
            throw CLI::ValidationError("--reds", pool.error());
        }
        money.reds = *reds;
    }
    options.money = std::move(money);
}

int runStrategy(const GlobalOptions& global, const StrategyCommandOptions& options) {
    StrategySettings settings;
    settings.count = searchCount(options.count);
    if (settings.count == 0) {
        return userError("--count 必须是不小于 1 的整数");
    }
    settings.ball = options.ball();
    // The filter holds the kind; a tail kill with a blue class mode is refused there.
    settings.criteria = options.filter();
    if (!settings.criteria) {
        return kUsageError;
    }
    settings.kind = settings.criteria->kind;
    settings.runKind = options.currentRun();
    settings.blueMode = options.blueMode();
    settings.killAt = options.killAt;
    settings.targets = options.targets;

    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    if (!modeFitsGame(settings.ball, settings.blueMode, history->game())) {
        return kUsageError;
    }
    const std::vector<LibraryFormula> formulas = libraryFormulas(db);
    std::map<std::string, DrawPrizes> prizes;
    if (options.money) {
        auto stored = readAllPrizes(db);
        if (!stored) {
            return userError(stored.error());
        }
        prizes = std::move(*stored);
    }
    StrategyOptions run;
    run.threads = options.threads;
    if (stderrIsTerminal()) {
        run.progress = [](long long done, long long total) {
            std::cerr << '\r' << done << '/' << total << (done == total ? "\n" : "") << std::flush;
        };
    }
    if (options.money) {
        const auto result =
            runStrategyInMoney(formulas, *history, settings, prizes, *options.money, run);
        if (!result) {
            return userError(result.error());
        }
        std::cout << (options.json ? strategyJson(result->strategy, &result->money)
                                   : strategyLines(result->strategy, &result->money));
        return kSuccess;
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
    addSearchCriteriaOptions(command, *strategy);
    for (const char* name : kForwardOptions) {
        command->get_option(name)->group("");  // not offered: refused below
    }
    addKindOption(command, strategy->kind);
    command
        ->add_option("--kill-at", strategy->killAt,
                     "kill (pick) a number called by at least this many passing formulas")
        ->check(wholeNumberFrom(1))
        ->capture_default_str();
    command->add_option("--targets", strategy->targets, "how many of the newest draws to test on")
        ->check(wholeNumberFrom(1))
        ->capture_default_str();
    addThreadsOption(command, strategy->threads);
    command
        ->add_option("--tickets", strategy->tickets,
                     "the strategy in money: buy each target's pool as every combination (all) "
                     "or a proved wheel 中M保T (wheel:M:T), and replay them against the target")
        ->type_name("RULE");
    addRedFilterOption(command, strategy->filters);
    command
        ->add_option("--max-tickets", strategy->maxTickets,
                     "refuse the run when a target would buy more tickets than this")
        ->check(wholeNumberFrom(1, 100'000'000))
        ->capture_default_str();
    command
        ->add_option("--blue", strategy->blues,
                     "a red strategy's blues, each red set bought with each (default: all 16)")
        ->type_name("LIST");
    command
        ->add_option("--reds", strategy->reds,
                     "a blue strategy's reds, 6 to 33 of 1-33, bought with each blue left")
        ->type_name("LIST");
    command->add_flag("--json", strategy->json, "one JSON object");
    command->callback([command, &run, &options, strategy] {
        for (const char* name : kForwardOptions) {
            if (command->get_option(name)->count() > 0) {
                throw CLI::ValidationError(
                    name, "strategy 按每个目标期之前的记录回测，不接受加入后记录的条件");
            }
        }
        readMoneyOptions(*command, *strategy);
        run = [&options, strategy] { return runStrategy(options, *strategy); };
    });
}

}  // namespace strikeout::cli
