// The chance counterparts on a generated library of 100,000 formulas over the real history:
// the strategy back-test of 100 targets, and verify-all with its report, today's report against
// the one that adds the p-values and q-values.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/analysis/significance_report.h"
#include "core/analysis/strategy_backtest.h"
#include "core/backtest/backtest.h"
#include "core/backtest/backtest_report.h"
#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

using bench::cpuSeconds;
using bench::peakMegabytes;
using bench::seconds;

// Both games use this many formulas. The strategy row counts 100,000 × 100 = 10,000,000
// formula-target pairs as its items, and main reports this figure in the comparison row.
constexpr std::size_t kLibrarySize = 100000;
// Each strategy back-test judges this many targets, passed through `settings.targets`.
constexpr int kTargets = 100;
// Each timed part runs this many times. Wall times keep the best round; the strategy CPU figure is
// the mean of the rounds, and the verify-all CPU figures keep the lowest.
constexpr int kRounds = 3;

// CPU seconds of one game's runs: the strategy back-test, verify-all with the plain report and
// with the p- and q-values.
struct GameFigures {
    double strategy = 0;
    double plain = 0;
    double chance = 0;
    // The history length, so that main can turn CPU seconds into a per-draw figure for each game.
    std::size_t draws = 0;
};

// Prints its error and returns 1 at the first failure, leaving `figures` untouched. `figures` is
// filled only when every step succeeds.
int run(const Game& game, GameFigures& figures) {
    auto csv = bench::gameHistory(game, STRIKEOUT_DATA);
    if (!csv) {
        std::fprintf(stderr, "%s\n", csv.error().c_str());
        return 1;
    }
    const DrawHistory history(*csv, game);
    const std::vector<std::string> library =
        bench::generateLibrary(kLibrarySize, 20260813, false, game);
    // Empty for 双色球 and the game name plus a space otherwise, so 大乐透's rows carry its name as a
    // prefix.
    const std::string label = game == kShuangseqiu ? std::string() : std::string(game.name) + " ";

    // Strategy back-test: accuracy above 82, 次数 3, a number killed at 600 votes (thousands of
    // formulas pass before each target).
    StrategySettings settings;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 82, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Right;
    settings.count = 3;
    settings.killAt = 600;
    settings.targets = kTargets;
    // Starts far above any real time, so the first round's time always replaces it.
    double best = 1e9;
    std::string verdict;
    long long passes = 0;
    const double cpuStart = cpuSeconds();
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = runStrategyBacktest(library, history, settings);
        best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
        if (!result) {
            std::fprintf(stderr, "%s\n", result.error().c_str());
            return 1;
        }
        verdict = result->summary.verdict;
        // Reset every round, so the printed count is the last round's total of passing targets.
        passes = 0;
        for (const StrategyTarget& target : result->targets) {
            passes += target.passed;
        }
    }
    // Divides the whole loop's CPU by the rounds, so this is a mean, unlike the best wall time.
    const double cpu = (cpuSeconds() - cpuStart) / kRounds;
    // Throughput is pairs over the best time. For example, 10,000,000 pairs in 2.0 s prints
    // 5000000.
    std::printf(
        "| %sstrategy back-test, %zu formulas x %d targets, %zu draws | %zu | %.3f | %.0f | %.1f | "
        "best of %d, %.2f CPU s; %lld passes in all; %s |\n",
        label.c_str(), library.size(), kTargets, history.size(), library.size() * kTargets, best,
        static_cast<double>(library.size() * kTargets) / best, peakMegabytes(), kRounds, cpu,
        passes, verdict.c_str());

    // Verify-all and its JSON report, as the command line runs it.
    const auto folder = std::filesystem::temp_directory_path() / "strikeout-analysis-bench";
    // Clearing the folder first means each run creates its database in an empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Database db;
    Status made = db.create((folder / std::string(game.databaseFile)).string(), game);
    if (made) {
        // gameHistory returns draws newest first, so the reversed iterators insert them oldest
        // first.
        made = insertDraws(db, std::vector<Draw>(csv->rbegin(), csv->rend()));
    }
    if (made) {
        // Turns the error of the formula insert into the Status that the check below reports.
        if (auto added = insertNewFormulas(db, library); !added) {
            made = Error{added.error()};
        }
    }
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    // Every figure starts at 1e9 and keeps its minimum over rounds, separately for the plain
    // report and the chance report.
    double plainBest = 1e9;
    double chanceBest = 1e9;
    double plainReport = 1e9;
    double chanceReport = 1e9;
    double plainReportCpu = 1e9;
    double plainCpu = 1e9;
    double chanceCpu = 1e9;
    double chanceReportCpu = 1e9;
    std::size_t bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Each round runs the plain report first and the report with p- and q-values second.
        for (const bool withChance : {false, true}) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuAtStart = cpuSeconds();
            // Reading the formula texts and the history from the database falls inside the timed
            // span, so the totals include loading, as the command line would.
            const std::vector<std::string> formulas = formulaTexts(db);
            const DrawHistoryPtr draws = loadDrawHistory(db).value();
            auto results = verifyAll(db, formulas, *draws);
            if (!results) {
                std::fprintf(stderr, "%s\n", results.error().c_str());
                return 1;
            }
            // A second clock that covers only building the report string, after verifyAll has
            // finished.
            const auto reportStart = std::chrono::steady_clock::now();
            const double reportCpuStart = cpuSeconds();
            const std::string report = withChance
                                           ? significanceReport(formulas, *results, true, true)
                                           : backtestReport(formulas, *results, true);
            const auto end = std::chrono::steady_clock::now();
            (withChance ? chanceReportCpu : plainReportCpu) = std::min(
                withChance ? chanceReportCpu : plainReportCpu, cpuSeconds() - reportCpuStart);
            // Overwritten on every pass; since the chance pass runs last in each round, the
            // printed size is the size of the chance report.
            bytes = report.size();
            double& cpuTotal = withChance ? chanceCpu : plainCpu;
            cpuTotal = std::min(cpuTotal, cpuSeconds() - cpuAtStart);
            double& total = withChance ? chanceBest : plainBest;
            double& reportOnly = withChance ? chanceReport : plainReport;
            total = std::min(total, seconds(end - start));
            reportOnly = std::min(reportOnly, seconds(end - reportStart));
        }
    }
    std::printf(
        "| %sverify-all --json, statistics only | %zu | %.3f | %.0f | %.1f | best of %d; %.2f CPU "
        "s, report %.3f s (%.3f CPU s) |\n",
        label.c_str(), library.size(), plainBest, static_cast<double>(library.size()) / plainBest,
        peakMegabytes(), kRounds, plainCpu, plainReport, plainReportCpu);
    // The last two figures compare the modes. For example, chanceBest 1.10 s against plainBest
    // 1.00 s prints +10.0%.
    std::printf(
        "| %sverify-all --json with p-values and q-values | %zu | %.3f | %.0f | %.1f | best of %d; "
        "%.2f CPU s, report %.3f s (%.3f CPU s, %zu bytes); %+.1f%% wall, %+.1f%% CPU against "
        "statistics only |\n",
        label.c_str(), library.size(), chanceBest, static_cast<double>(library.size()) / chanceBest,
        peakMegabytes(), kRounds, chanceCpu, chanceReport, chanceReportCpu, bytes,
        (chanceBest / plainBest - 1) * 100, (chanceCpu / plainCpu - 1) * 100);
    // Closed before the folder is removed, so the database file is released first.
    db.close();
    std::filesystem::remove_all(folder);
    // Strategy takes the mean CPU, while plain and chance take the lowest CPU of their rounds.
    figures = {cpu, plainCpu, chanceCpu, history.size()};
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    using namespace strikeout;
    GameFigures ssq;
    GameFigures dlt;
    // The `||` short-circuits, so 大乐透 runs only after 双色球 has succeeded.
    if (run(kShuangseqiu, ssq) != 0 || run(kDaletou, dlt) != 0) {
        return 1;
    }
    // Each target's candidates are judged over the draws before it: compared per draw and
    // formula.
    const auto perDraw = [](double cpu, const GameFigures& f) {
        return cpu / static_cast<double>(f.draws);
    };
    std::printf(
        "| 大乐透 vs 双色球: strategy back-test and verify-all --json | %zu | | | | per draw and "
        "formula, CPU: strategy 大乐透/双色球 %.3f (%.2f s over %zu draws against %.2f s over "
        "%zu), "
        "verify-all with the plain report %.3f, with p- and q-values %.3f |\n",
        kLibrarySize, perDraw(dlt.strategy, dlt) / perDraw(ssq.strategy, ssq), dlt.strategy,
        dlt.draws, ssq.strategy, ssq.draws, perDraw(dlt.plain, dlt) / perDraw(ssq.plain, ssq),
        perDraw(dlt.chance, dlt) / perDraw(ssq.chance, ssq));
    return 0;
}
