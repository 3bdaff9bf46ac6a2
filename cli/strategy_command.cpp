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
#include "cli/ticket_file_option.h"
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
    // The strategy in money: the ticket rule and what it needs, read once the game is known.
    std::string tickets;
    std::vector<std::string> filters;
    long long maxTickets = kDefaultMaxTickets;
    std::string blues;
    std::string reds;
    bool addOn = false;
};

// The options of the strategy in money that mean nothing without --tickets.
constexpr const char* kMoneyOptions[] = {"--filter", "--max-tickets", "--blue", "--reds",
                                         "--add-on"};

// Refuses, when parsing, an option of the strategy in money given without --tickets (a usage
// error, exit 2). The numbers are read once the database's game is known (moneySettings).
void checkMoneyOptions(const CLI::App& command, const StrategyCommandOptions& options) {
    if (options.tickets.empty()) {
        for (const char* name : kMoneyOptions) {
            if (command.get_option(name)->count() > 0) {
                throw CLI::ValidationError(name, "要和 --tickets 一起用");
            }
        }
    }
}

// The strategy in money as the options ask it of the game's tickets, or why not: the option
// and what is wrong with it (a usage error).
Result<StrategyMoneySettings> moneySettings(const StrategyCommandOptions& options,
                                            const Game& game) {
    const std::string red(game.words.red);
    const std::string blue(game.words.blue);
    StrategyMoneySettings money;
    auto rule = parseTicketRule(options.tickets, game);
    if (!rule) {
        return Error{"--tickets：" + rule.error()};
    }
    money.rule = *rule;
    auto filters = redFilters(options.filters);
    if (!filters) {
        return Error{filters.error()};
    }
    money.rule.filters = *filters;
    money.rule.maxTickets = options.maxTickets;
    money.addOn = options.addOn;
    if (options.ball() == Ball::Red) {
        if (!options.reds.empty()) {
            return Error{"--reds：只用于" + blue + "策略（--page blue）：" + red + "策略的" + red +
                         "是杀剩（或选出）的号码"};
        }
        auto blues = parseNumberList(
            options.blues.empty() ? "1-" + std::to_string(game.blues) : options.blues, 1,
            game.blues);
        if (!blues || static_cast<int>(blues->size()) < game.bluesDrawn) {
            const std::string least = game.bluesDrawn == 1
                                          ? std::string("一个")
                                          : " " + std::to_string(game.bluesDrawn) + " 个";
            return Error{"--blue：" + (blues ? "至少要" + least + blue : blues.error())};
        }
        money.blues = *blues;
        return money;
    }
    if (!options.blues.empty()) {
        return Error{"--blue：只用于" + red + "策略：" + blue + "策略的" + blue +
                     "是杀剩（或选出）的号码"};
    }
    if (options.reds.empty()) {
        return Error{"--reds：" + blue + "策略要用 --reds 给出每注的" + red + "（" +
                     std::to_string(game.redsDrawn) + " 到 " + std::to_string(game.reds) + " 个）"};
    }
    auto reds = parseNumberList(options.reds, 1, game.reds);
    if (!reds) {
        return Error{"--reds：" + reds.error()};
    }
    if (auto pool = makeNumberPool(*reds, {}, game); !pool) {
        return Error{"--reds：" + pool.error()};
    }
    money.reds = *reds;
    return money;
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
    // The default threshold is the game's chance accuracy.
    settings.criteria = options.filter(history->game());
    std::optional<StrategyMoneySettings> money;
    if (!options.tickets.empty()) {
        if (!addOnFits(history->game(), options.addOn)) {
            return kUsageError;
        }
        auto asked = moneySettings(options, history->game());
        if (!asked) {
            std::cerr << "strikeout-cli: " << asked.error() << '\n' << kSeeHelp << '\n';
            return kUsageError;
        }
        money = std::move(*asked);
    }
    const std::vector<LibraryFormula> formulas = libraryFormulas(db);
    std::map<std::string, DrawPrizes> prizes;
    if (money) {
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
    if (money) {
        const auto result = runStrategyInMoney(formulas, *history, settings, prizes, *money, run);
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
                     "a red strategy's blues (大乐透: back numbers), each red set bought with each "
                     "choice of a ticket's blues from them (default: every one of the game)")
        ->type_name("LIST");
    command
        ->add_option("--reds", strategy->reds,
                     "a blue strategy's reds (大乐透: front numbers), a ticket's count or more "
                     "(双色球 " +
                         poolNumbersText(kShuangseqiu) + ", 大乐透 " + poolNumbersText(kDaletou) +
                         "), bought with the blues left")
        ->type_name("LIST");
    addAddOnOption(command, strategy->addOn);
    command->add_flag("--json", strategy->json, "one JSON object");
    command->callback([command, &run, &options, strategy] {
        for (const char* name : kForwardOptions) {
            if (command->get_option(name)->count() > 0) {
                throw CLI::ValidationError(
                    name, "strategy 按每个目标期之前的记录回测，不接受加入后记录的条件");
            }
        }
        checkMoneyOptions(*command, *strategy);
        run = [&options, strategy] { return runStrategy(options, *strategy); };
    });
}

}  // namespace strikeout::cli
