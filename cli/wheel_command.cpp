// strikeout-cli wheel: a wheel (旋转矩阵) over the numbers given with the guarantee 中M保T,
// proved case by case before it is printed; no wheel is printed that does not hold.

#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/ticket_report.h"
#include "core/tickets/wheel.h"

namespace strikeout::cli {
namespace {

// The longest search a command asks for: an hour.
constexpr long long kMostSeconds = 3600;

struct WheelOptions {
    std::string numbers;
    std::string bankers;
    std::string guarantee;
    long long seed = 1;
    long long seconds = static_cast<long long>(kDefaultWheelSeconds);
    bool json = false;
};

// A usage error of ours: the message, then where to read the usage.
int usageError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n' << kSeeHelp << '\n';
    return kUsageError;
}

int runWheel(const GlobalOptions& global, const WheelOptions& options) {
    // The game of --db's file, or of --game without it: a wheel needs no database of its own.
    const Game* game = &chosenGame(global);
    if (!global.dbPath.empty()) {
        Database db;
        if (!openDatabase(global, db, Access::ReadOnly)) {
            return kUserError;
        }
        game = &db.game();
    }
    auto numbers = parseNumberList(options.numbers, 1, game->reds);
    if (!numbers) {
        return usageError("--numbers：" + numbers.error());
    }
    if (auto pool = makeNumberPool(*numbers, {}, *game); !pool && options.bankers.empty()) {
        return usageError("--numbers：" + pool.error());
    }
    std::vector<int> bankers;
    if (!options.bankers.empty()) {
        auto parsed = parseNumberList(options.bankers, 1, game->reds);
        if (!parsed) {
            return usageError("--bankers：" + parsed.error());
        }
        bankers = std::move(*parsed);
    }
    auto guarantee = parseGuarantee(options.guarantee, *game);
    if (!guarantee) {
        return usageError("--guarantee：" + guarantee.error());
    }
    WheelRequest request;
    request.numbers = *numbers;
    request.guarantee = *guarantee;
    request.game = game;
    request.bankers = std::move(bankers);
    if (auto task = wheelTaskOf(request); !task) {
        return usageError(task.error());
    }
    request.seed = static_cast<std::uint64_t>(options.seed);
    request.seconds = static_cast<double>(options.seconds);
    CoverSearchProgressFn progress;
    if (stderrIsTerminal()) {
        progress = [](const CoverSearchProgress& p) {
            std::cerr << "\r搜索中 " << static_cast<int>(p.elapsedSeconds) << '/'
                      << static_cast<int>(p.budgetSeconds) << " 秒，最小 " << p.bestSize << " 注   "
                      << std::flush;
        };
    }
    const auto wheel = buildWheel(request, nullptr, progress);
    if (progress) {
        std::cerr << '\n';
    }
    if (!wheel) {
        return userError(wheel.error());
    }
    if (options.json) {
        writeWheelJson(std::cout, *wheel);
    } else {
        writeWheelLines(std::cout, *wheel);
    }
    return kSuccess;
}

}  // namespace

void addWheelCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto wheel = std::make_shared<WheelOptions>();
    CLI::App* command = app.add_subcommand(
        "wheel", "a wheel (旋转矩阵) over the numbers, its guarantee proved case by case");
    command
        ->add_option("--numbers", wheel->numbers,
                     "the reds, " + poolNumbersText(kShuangseqiu) + " (1,2,5-9); 大乐透: fronts, " +
                         poolNumbersText(kDaletou))
        ->required()
        ->type_name("LIST");
    command
        ->add_option(
            "--guarantee", wheel->guarantee,
            "M:T, 1 <= T <= M <= 6 (大乐透 5): whenever M drawn reds are among the numbers, "
            "some ticket holds T of them (6:5 is 中6保5)")
        ->required()
        ->type_name("GUARANTEE");
    command
        ->add_option("--bankers", wheel->bankers,
                     "reds on every ticket (胆), 1 to 5 of them (大乐透 1 to 4), none among the "
                     "numbers; the wheel fills the rest of each ticket from the numbers and its "
                     "guarantee speaks of them")
        ->type_name("LIST");
    command->add_option("--seed", wheel->seed, "the search's seed")
        ->capture_default_str()
        ->check(wholeNumberFrom(0));
    command
        ->add_option("--seconds", wheel->seconds,
                     "the search's effort, in seconds of a typical desktop: counted from its "
                     "work, not the clock, so one command gives one wheel on any machine")
        ->capture_default_str()
        ->check(wholeNumberFrom(1, kMostSeconds));
    command->add_flag("--json", wheel->json, "machine-readable output");
    command->footer(
        "Examples:\n  strikeout-cli wheel --numbers 1-10 --guarantee 6:5\n"
        "  strikeout-cli wheel --bankers 1,2 --numbers 3-12 --guarantee 4:3");
    command->callback(
        [&run, &options, wheel] { run = [&options, wheel] { return runWheel(options, *wheel); }; });
}

}  // namespace strikeout::cli
