// The strategy in money on the bundled database (history, starter formulas, prizes, as init
// makes it): the strategy back-test of the newest 100 draws alone, and the same with every
// target's pool bought by a wheel and replayed in money (goal: within 2x the back-test's time);
// then both with a library of 100,000 generated formulas over the same draws. Each timed as the
// best of a few rounds; every round of the money builds its wheels anew.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/analysis/strategy_money.h"
#include "core/backtest/starter_database.h"
#include "core/db/database.h"
#include "core/db/formula_table.h"
#include "core/db/prize_table.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

constexpr int kTargets = 100;
constexpr int kRounds = 3;
constexpr std::size_t kGeneratedFormulas = 100000;

struct Row {
    const char* rule;
    double seconds;  // the search effort a wheel, in counted seconds
};

// The back-test alone, then in money by each rule; false when a run fails. The best seconds of
// the back-test go to `backtestSeconds` when given. A game other than the first whose strategy
// in money is refused gets a row that says so instead.
bool measure(const std::string& name, const std::vector<LibraryFormula>& library,
             const DrawHistory& history, const std::map<std::string, DrawPrizes>& prizes,
             const StrategySettings& settings, const std::vector<Row>& rows,
             double* backtestSeconds = nullptr) {
    const Game& game = history.game();
    const std::string label = game == kShuangseqiu ? std::string() : std::string(game.name) + " ";
    double backtest = 1e300;
    std::string verdict;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = runStrategyBacktest(library, history, settings);
        backtest = std::min(backtest, bench::seconds(std::chrono::steady_clock::now() - start));
        if (!result) {
            std::fprintf(stderr, "%s\n", result.error().c_str());
            return false;
        }
        verdict = result->summary.verdict;
    }
    std::printf(
        "| %sstrategy back-test, %d targets (%s) | %d | %.4f | %.0f | %.1f | best of %d; %s |\n",
        label.c_str(), kTargets, name.c_str(), kTargets, backtest, kTargets / backtest,
        bench::peakMegabytes(), kRounds, verdict.c_str());
    if (backtestSeconds != nullptr) {
        *backtestSeconds = backtest;
    }

    for (const Row& row : rows) {
        const char* rule = row.rule;
        StrategyMoneySettings money;
        money.rule = parseTicketRule(rule).value();
        money.rule.wheelSeconds = row.seconds;
        for (int blue = 1; blue <= game.blues; ++blue) {
            money.blues.push_back(blue);
        }
        double best = 1e300;
        StrategyWithMoney last;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            auto result = runStrategyInMoney(library, history, settings, prizes, money);
            best = std::min(best, bench::seconds(std::chrono::steady_clock::now() - start));
            if (!result && !(game == kShuangseqiu)) {
                std::printf("| %sstrategy in money with wheels (%s), %s | | | | | refused: %s |\n",
                            label.c_str(), name.c_str(), rule, result.error().c_str());
                return true;
            }
            if (!result) {
                std::fprintf(stderr, "%s\n", result.error().c_str());
                return false;
            }
            last = std::move(*result);
        }
        std::string wheels;
        for (const WheelUsed& w : last.money.wheels) {
            wheels += (wheels.empty() ? "" : ", ") + std::to_string(w.numbers) +
                      " numbers: " + std::to_string(w.size);
        }
        std::printf(
            "| %sstrategy in money with wheels, %d targets (%s), %s x %d blues, search of %.2f "
            "counted s "
            "a wheel (goal <= 2x the back-test) | %d | %.4f | %.0f | %.1f | best of %d; %.1fx the "
            "back-test; %lld tickets; wheels built once each (%s); %s |\n",
            label.c_str(), kTargets, name.c_str(), rule, game.blues, row.seconds, kTargets, best,
            kTargets / best, bench::peakMegabytes(), kRounds, best / backtest,
            static_cast<long long>(last.money.total.tickets), wheels.c_str(),
            last.money.verdict.c_str());
    }
    return true;
}

// The runs of one game on its bundled database; the best seconds of the generated library's
// back-test, and its draws, in `generatedBacktest` and `draws`.
int run(const Game& game, double& generatedBacktest, std::size_t& draws) {
    const auto folder = std::filesystem::temp_directory_path() / "strikeout-strategy-money-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / std::string(game.databaseFile)).string();
    const auto bundled = [](std::string_view file) {
        return file.empty() ? std::string() : STRIKEOUT_DATA "/" + std::string(file);
    };
    StarterFiles files;
    files.history = bundled(game.historyFile);
    files.formulas = bundled(game.starterFile);
    files.drawnOrder = bundled(game.drawnOrderFile);
    files.prizes = bundled(game.prizesFile);
    files.game = &game;
    if (auto made = createStarterDatabase(path, files); !made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    Database db;
    if (auto opened = db.open(path); !opened) {
        std::fprintf(stderr, "%s\n", opened.error().c_str());
        return 1;
    }
    auto history = loadDrawHistory(db);
    auto prizes = readAllPrizes(db);
    if (!history || !prizes) {
        std::fprintf(stderr, "%s\n", !history ? history.error().c_str() : prizes.error().c_str());
        return 1;
    }
    const std::vector<LibraryFormula> starters = libraryFormulas(db);
    draws = (*history)->size();

    // The command line's defaults on the bundled formulas: accuracy above 81.81, a right run of
    // 3, a number killed by one passing formula.
    StrategySettings settings;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 81.81, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Right;
    settings.count = 3;
    settings.killAt = 1;
    settings.targets = kTargets;
    const std::string bundledName = "bundled database: " + std::to_string(starters.size()) +
                                    " formulas, " + std::to_string((*history)->size()) + " draws";
    // Each rule at the default search effort a wheel, and at a tenth of it.
    if (!measure(bundledName, starters, **history, *prizes, settings,
                 {{"wheel:3:3", kStrategyWheelSeconds},
                  {"wheel:3:3", kStrategyWheelSeconds / 10},
                  {"wheel:4:4", kStrategyWheelSeconds},
                  {"wheel:4:4", kStrategyWheelSeconds / 10}})) {
        return 1;
    }

    // A library as large as the analysis benchmark's, with its settings: thousands of formulas
    // pass before each target, a number is killed at 600 votes.
    std::vector<LibraryFormula> generated;
    for (std::string& text : bench::generateLibrary(kGeneratedFormulas, 20260813, false, game)) {
        generated.push_back({std::move(text), FormulaKind::Number});
    }
    settings.criteria =
        CandidateFilter{Comparison::Greater, 82, RunKind::Right, Comparison::Greater, 0};
    settings.killAt = 600;
    if (!measure(std::to_string(kGeneratedFormulas) + " generated formulas", generated, **history,
                 *prizes, settings, {{"wheel:3:3", kStrategyWheelSeconds}}, &generatedBacktest)) {
        return 1;
    }
    db.close();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    using namespace strikeout;
    double ssq = 0;
    double dlt = 0;
    std::size_t ssqDraws = 0;
    std::size_t dltDraws = 0;
    if (run(kShuangseqiu, ssq, ssqDraws) != 0 || run(kDaletou, dlt, dltDraws) != 0) {
        return 1;
    }
    std::printf(
        "| 大乐透 vs 双色球: strategy back-test, %zu generated formulas x %d targets | | | | | "
        "best %.3f s over %zu draws against %.3f s over %zu; per draw and formula 大乐透/双色球 "
        "%.3f |\n",
        kGeneratedFormulas, kTargets, dlt, dltDraws, ssq, ssqDraws,
        (dlt / static_cast<double>(dltDraws)) / (ssq / static_cast<double>(ssqDraws)));
    return 0;
}
