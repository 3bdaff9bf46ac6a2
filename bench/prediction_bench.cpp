// The red formula search with 次数 3 over a generated library of 100,000 formulas (every one a
// candidate, the worst case for phase 2), and the result-list column sort of 10,000 rows by
// number, descending, as a header click sorts.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/bench_support.h"
#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/history/draw_history.h"
#include "core/prediction/column_sort.h"
#include "core/prediction/formula_search.h"

namespace strikeout {
namespace {

using bench::peakMegabytes;
using bench::seconds;

// Every generated formula is expected to reach the search as a candidate; benchSearch reports
// failure unless the candidate count equals this exactly.
constexpr std::size_t kLibrarySize = 100000;
constexpr std::size_t kSortRows = 10000;
constexpr int kRepeats = 5;

// Runs `work` the given number of times and returns the shortest wall time in seconds; the 1e100
// start is replaced by the first round, so it is returned only when `repeats` is zero or less.
template <class Work>
double bestOf(int repeats, Work work) {
    double best = 1e100;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// The search over the game's real history and a library of its names; its best CPU seconds in
// `cpuOut`.
int benchSearch(const Game& game, double& cpuOut) {
    auto history = bench::gameHistory(game, STRIKEOUT_DATA);
    if (!history) {
        std::fprintf(stderr, "%s\n", history.error().c_str());
        return 1;
    }
    const std::vector<std::string> library =
        bench::generateLibrary(kLibrarySize, 20261213, false, game);
    // One fixed folder, cleared before and after, so each game's run builds its database from
    // empty and the second game never finds the first one's file.
    const auto folder = std::filesystem::temp_directory_path() / "strikeout-prediction-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Database db;
    // Each later step runs only while `made` still holds success, so the first failure is the
    // error printed.
    Status made = db.create((folder / std::string(game.databaseFile)).string(), game);
    if (made) {
        made = insertDraws(db, std::vector<Draw>(history->rbegin(), history->rend()));
    }
    if (made) {
        if (auto added = insertNewFormulas(db, library); !added) {
            made = Error{added.error()};
        }
    }
    // Every formula meets the page's initial criteria (准确率>81.81 and 最高连对>0).
    if (made) {
        made = db.execute("UPDATE gs SET 准确率 = 90, 最高连对 = 5");
    }
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    const DrawHistoryPtr draws = loadDrawHistory(db).value();
    SearchSettings settings;
    settings.ball = Ball::Red;
    // The UPDATE above gives 准确率 90 > 81.81 and 最高连对 5 > 0, so this filter keeps all 100,000
    // formulas.
    settings.criteria =
        CandidateFilter{Comparison::Greater, 81.81, RunKind::Right, Comparison::Greater, 0};
    // The search is anchored at the draw the loaded history holds at index 0.
    settings.issue = draws->issue(0);
    settings.count = 3;
    settings.runKind = RunKind::Right;
    const CancelFlag stop;
    SearchOutcome outcome;
    // Best CPU and best wall time are kept apart, so they may come from different rounds.
    double cpu = 1e100;
    const double wall = bestOf(kRepeats, [&] {
        const double cpuStart = bench::cpuSeconds();
        outcome = runFormulaSearch(db, *draws, settings, stop);
        cpu = std::min(cpu, bench::cpuSeconds() - cpuStart);
    });
    // 双色球 keeps the plain "red" label; any other game is named and marked as front.
    const std::string name = game == kShuangseqiu ? "red" : std::string(game.name) + " front";
    std::printf(
        "| %s search, 次数 3, candidates read and checked | %lld | %.3f | %.0f | %.1f | %lld "
        "passed; best of %d, %.3f CPU s; target <= 0.1 s |\n",
        name.c_str(), outcome.candidates, wall, static_cast<double>(outcome.candidates) / wall,
        peakMegabytes(), outcome.passes, kRepeats, cpu);
    cpuOut = cpu;
    db.close();
    std::filesystem::remove_all(folder);
    // A count other than the library size means some formulas were not read as candidates, which
    // this run treats as failure.
    return outcome.candidates == static_cast<long long>(kLibrarySize) ? 0 : 1;
}

// Seed 7 makes the 10,000 rows the same in every run, so timings compare across runs.
int benchSort() {
    std::mt19937 random(7);
    TableCells rows;
    for (std::size_t i = 0; i < kSortRows; ++i) {
        // Accuracy runs from 7000 to 9999 and is written as whole part, dot, remainder: 8123 gives
        // "81.23".
        const int accuracy = 7000 + static_cast<int>(random() % 3000);
        rows.push_back({"formula " + std::to_string(i),
                        std::to_string(accuracy / 100) + "." + std::to_string(accuracy % 100),
                        std::to_string(random() % 20), std::to_string(random() % 200),
                        std::to_string(random() % 5), std::to_string(random() % 12)});
    }
    TableCells sorted;
    const double wall = bestOf(kRepeats, [&] {
        // The copy is inside the timed work so each round sorts the unsorted rows, not the
        // previous round's result.
        sorted = rows;
        sortTable(sorted, true, 6, 1, SortOptions{false, false, SortKey::Integer});
    });
    std::printf(
        "| column sort, 准确率 descending by number | %zu | %.4f | %.0f | %.1f | best of %d, "
        "table copy included |\n",
        kSortRows, wall, static_cast<double>(kSortRows) / wall, peakMegabytes(), kRepeats);
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    const int sort = strikeout::benchSort();
    double ssqCpu = 0;
    double dltCpu = 0;
    const int ssq = strikeout::benchSearch(strikeout::kShuangseqiu, ssqCpu);
    const int dlt = strikeout::benchSearch(strikeout::kDaletou, dltCpu);
    // The ratio line needs both searches to have succeeded, since a failed game leaves its CPU
    // time at 0.
    if (ssq == 0 && dlt == 0) {
        // The search judges a fixed number of draws before the issue: compared per formula.
        std::printf(
            "| 大乐透 vs 双色球: front search, 次数 3 | 100000 | | | | best CPU s %.3f against "
            "%.3f, per formula: 大乐透/双色球 %.3f |\n",
            dltCpu, ssqCpu, dltCpu / ssqCpu);
    }
    // Exits 1 if the sort or either game's search failed.
    return ssq != 0 || dlt != 0 || sort != 0 ? 1 : 0;
}
