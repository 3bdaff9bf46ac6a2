// Verify-all of a generated library of 100,000 formulas over the real history, statistics
// written to a real SQLite file, against the design it replaces: one SQLite query per formula
// whose rows are read back and scanned by the same back-test code.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bench/bench_support.h"
#include "core/backtest/backtest.h"
#include "core/backtest/issue_finder.h"
#include "core/backtest/library_pages.h"
#include "core/backtest/statistics_writer.h"
#include "core/common/formula_kind.h"
#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/formula/formula.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

using bench::cpuSeconds;
using bench::peakMegabytes;
using bench::seconds;

constexpr std::size_t kLibrarySize = 100000;
constexpr std::size_t kBaselineSize = 2000;

// The baseline's SQL text: \ is SQLite's / on whole numbers, mod is %.
std::string toSqlite(const std::string& formula) {
    std::string sql;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == '\\') {
            sql += '/';
        } else if (formula.compare(i, 5, " mod ") == 0) {
            sql += " % ";
            i += 4;
        } else {
            sql += formula[i];
        }
    }
    return sql;
}

// The baseline: one SQLite query per formula; the rows become the draw entries and the same
// back-test code folds and judges them. A NULL value (division by zero) rejects the formula.
Result<BacktestResult> baselineBacktest(Database& db, const std::string& formula) {
    Query query(db, "SELECT abs(" + toSqlite(formula) +
                        ") AS 值, 期号, 红1, 红2, 红3, 红4, 红5, 红6, 蓝 "
                        "FROM openorder ORDER BY 期号 DESC");
    std::vector<double> values;
    std::vector<Draw> draws;
    while (true) {
        auto row = query.next();
        if (!row) {
            return Error{row.error()};
        }
        if (!*row) {
            break;
        }
        if (query.type(0) == ColumnType::Null) {
            return Error{"rejected"};
        }
        values.push_back(query.real(0));
        Draw draw;
        draw.issue = query.text(1);
        for (int k = 0; k < 6; ++k) {
            draw.reds[static_cast<std::size_t>(k)] = static_cast<int>(query.integer(2 + k));
        }
        draw.blue = static_cast<int>(query.integer(8));
        draws.push_back(std::move(draw));
    }
    return backtestValues(formula, values, DrawHistory(draws));
}

Status makeDatabase(Database& db, const std::string& path, const std::vector<Draw>& newestFirst,
                    const std::vector<std::string>& library, const Game& game = kShuangseqiu) {
    Status made = db.create(path, game);
    if (made) {
        made = insertDraws(db, std::vector<Draw>(newestFirst.rbegin(), newestFirst.rend()));
    }
    if (made) {
        if (auto added = insertNewFormulas(db, library); !added) {
            made = Error{added.error()};
        }
    }
    return made;
}

// A second library that uses the other names at the rate published formulas do (a quarter of
// the leaves), verified the same way; no baseline, whose SQL has none of those names.
bool verifyLibraryWithNewNames(const std::vector<Draw>& history,
                               const std::filesystem::path& folder) {
    const std::vector<std::string> library = bench::generateLibrary(kLibrarySize, 20261213, true);
    Database db;
    if (Status made = makeDatabase(db, (folder / "Database2.db").string(), history, library);
        !made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return false;
    }
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const DrawHistoryPtr draws = loadDrawHistory(db).value();
    auto summary = verifyLibrary(db, *draws, true);
    const double wall = seconds(std::chrono::steady_clock::now() - start);
    const double cpu = cpuSeconds() - cpuStart;
    if (!summary) {
        std::fprintf(stderr, "%s\n", summary.error().c_str());
        return false;
    }
    std::printf(
        "| verify-all, new names in a quarter of the leaves | %zu | %.3f | %.0f | %.1f | %zu "
        "rejected, %.2f CPU s |\n",
        library.size(), wall, static_cast<double>(library.size()) / wall, peakMegabytes(),
        summary->rejected, cpu);
    return true;
}

// Verify-all of the same generated formulas as tail kills and as number kills, each kind in a
// database of its own, turn about (number, tail, tail, number) so that a busy machine disturbs
// both alike: the CPU seconds of each kind over its two runs and their ratio. A tail kill is
// judged by the same column kernels as a number kill, against the draws' last digits.
bool verifyTailAgainstNumber(const std::vector<Draw>& history,
                             const std::filesystem::path& folder) {
    const std::vector<std::string> texts = bench::generateLibrary(kLibrarySize, 20260813);
    constexpr FormulaKind kKinds[] = {FormulaKind::Number, FormulaKind::Tail};
    std::array<Database, 2> dbs;
    std::array<std::vector<LibraryFormula>, 2> libraries;
    for (std::size_t k = 0; k < 2; ++k) {
        for (const std::string& text : texts) {
            libraries[k].push_back({text, kKinds[k]});
        }
        const auto path = folder / ("Database-" + std::string(kindWord(kKinds[k])) + ".db");
        Status made = dbs[k].create(path.string());
        if (made) {
            made = insertDraws(dbs[k], std::vector<Draw>(history.rbegin(), history.rend()));
        }
        if (made) {
            if (auto added = insertNewFormulas(dbs[k], libraries[k]); !added) {
                made = Error{added.error()};
            }
        }
        if (!made) {
            std::fprintf(stderr, "%s\n", made.error().c_str());
            return false;
        }
    }
    std::array<double, 2> cpu{};
    std::array<double, 2> wall{};
    std::array<std::size_t, 2> rejected{};
    for (const std::size_t k : {0, 1, 1, 0}) {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const DrawHistoryPtr draws = loadDrawHistory(dbs[k]).value();
        auto results = verifyAll(dbs[k], libraries[k], *draws);
        wall[k] += seconds(std::chrono::steady_clock::now() - start);
        cpu[k] += cpuSeconds() - cpuStart;
        if (!results) {
            std::fprintf(stderr, "%s\n", results.error().c_str());
            return false;
        }
        rejected[k] = static_cast<std::size_t>(
            std::count_if(results->begin(), results->end(), [](const auto& r) { return !r; }));
    }
    std::printf(
        "| verify-all of %zu tail kills vs the same %zu number kills, DB write, turn about, 2 "
        "runs each | %zu | %.3f | %.0f | %.1f | tail %.2f CPU s, number %.2f CPU s: tail/number "
        "%.3f; %zu rejected |\n",
        texts.size(), texts.size(), texts.size(), wall[1] / 2,
        static_cast<double>(texts.size()) * 2 / wall[1], peakMegabytes(), cpu[1], cpu[0],
        cpu[1] / cpu[0], rejected[1]);
    return true;
}

// The program as the player runs it: a whole strikeout-cli process verifies the library of a
// database one draw behind (start, load, back-test, write, exit), then a second one adds the
// newest draw, which brings every formula forward over it. `baselineRate` (formulas a second on
// one thread, and per CPU second) gives the ratio. With STRIKEOUT_BENCH_CLI_BEFORE naming
// another build's strikeout-cli, that one runs the same steps on a copy of the database, turn
// about with this build's, and its figures stand beside these (a busy machine disturbs both
// alike).
bool runWholeProcesses(const std::vector<Draw>& older, const Draw& newest,
                       const std::vector<std::string>& library, const std::filesystem::path& folder,
                       double baselineRate, double baselineCpuRate) {
    const char* cli = std::getenv("STRIKEOUT_BENCH_CLI");
    const char* before = std::getenv("STRIKEOUT_BENCH_CLI_BEFORE");
    const std::string path = (folder / "Database3.db").string();
    const std::string beforePath = (folder / "Database3-before.db").string();
    {
        Database db;
        if (Status made = makeDatabase(db, path, older, library); !made) {
            std::fprintf(stderr, "%s\n", made.error().c_str());
            return false;
        }
    }
    if (before != nullptr) {
        std::filesystem::copy_file(path, beforePath);
    }
    if (std::getenv("STRIKEOUT_BENCH_KEEP") != nullptr) {
        std::filesystem::copy_file(path, (folder / "Database3-fresh.db").string());
    }
    struct Build {
        std::string program;
        std::string path;
        bench::ProcessRun verify;
        bench::ProcessRun added;
    };
    std::vector<Build> builds;
    if (before != nullptr) {
        builds.push_back({before, beforePath, {}, {}});
    }
    builds.push_back({cli != nullptr ? cli : STRIKEOUT_CLI, path, {}, {}});
    for (Build& build : builds) {
        build.verify =
            bench::runProcess({build.program, "--db", build.path, "verify-all", "--full"});
    }
    // The JSON report with its q-values, over the library just verified (every formula
    // written again, as --full does): its memory must not grow with the library either.
    const bench::ProcessRun json = bench::runProcess(
        {builds.back().program, "--db", builds.back().path, "verify-all", "--full", "--json"});
    if (!json.ok || json.exitCode > 1) {
        std::fprintf(stderr, "verify-all --full --json failed (%d)\n", json.exitCode);
        return false;
    }
    const std::array<int, 6> reds = newest.drawnOrder.value_or(newest.reds);
    for (Build& build : builds) {
        std::vector<std::string> add = {build.program, "--db",       build.path,
                                        "add-draw",    newest.issue, newest.date};
        for (int red : reds) {
            add.push_back(std::to_string(red));
        }
        add.push_back(std::to_string(newest.blue));
        build.added = bench::runProcess(add);
        if (!build.verify.ok || build.verify.exitCode > 1 || !build.added.ok ||
            build.added.exitCode != 0) {
            std::fprintf(stderr, "%s failed (%d, %d)\n", build.program.c_str(),
                         build.verify.exitCode, build.added.exitCode);
            return false;
        }
    }
    const double size = static_cast<double>(library.size());
    const bench::ProcessRun& verify = builds.back().verify;
    const bench::ProcessRun& added = builds.back().added;
    std::string versus;
    if (baselineRate > 0) {
        versus = "; " + std::to_string(static_cast<long long>(size / verify.wall / baselineRate)) +
                 "x the baseline, " +
                 std::to_string(static_cast<long long>(size / verify.cpu / baselineCpuRate)) +
                 "x per CPU second";
    }
    auto beside = [&](const bench::ProcessRun& run, const bench::ProcessRun& ours) {
        if (builds.size() < 2) {
            return std::string();
        }
        char text[160];
        std::snprintf(text, sizeof text, "; before: %.2f CPU s, %.3f s, %.1f MB (%.2fx the CPU)",
                      run.cpu, run.wall, run.peakMegabytes, run.cpu / ours.cpu);
        return std::string(text);
    };
    std::printf(
        "| whole process: strikeout-cli verify-all --full | %zu | %.3f | %.0f | %.1f | %.2f CPU "
        "s%s%s |\n",
        library.size(), verify.wall, size / verify.wall, verify.peakMegabytes, verify.cpu,
        versus.c_str(), beside(builds.front().verify, verify).c_str());
    std::printf(
        "| whole process: strikeout-cli verify-all --full --json | %zu | %.3f | %.0f | %.1f | "
        "%.2f CPU s; goal: peak <= 100 MB at 1,000,000 formulas |\n",
        library.size(), json.wall, size / json.wall, json.peakMegabytes, json.cpu);
    std::printf(
        "| whole process: strikeout-cli add-draw, library brought forward | %zu | %.3f | %.0f | "
        "%.1f | %.2f CPU s%s |\n",
        library.size(), added.wall, size / added.wall, added.peakMegabytes, added.cpu,
        beside(builds.front().added, added).c_str());
    return true;
}

// The computation alone of bringing the library forward over one new draw: every stored formula
// brought forward on two threads as verify-all does it (verifyStored), a page of stored states at
// a time already in memory (the database's reading and writing are not timed). Each page is timed
// best of five rounds (the one least disturbed by other work on the machine); returns the wall
// seconds of those rounds added up, and their threads' CPU seconds in `cpu`.
double bringForwardCompute(Database& db, const DrawHistory& history, double& cpu,
                           std::size_t& count) {
    LibraryPages pages(db, false, history.issue(0));
    std::vector<std::int64_t> ids;
    double wall = 0;
    cpu = 0;
    count = 0;
    for (;;) {
        auto page = pages.next(65536, ids);
        if (!page || page->empty()) {
            break;
        }
        const std::vector<BacktestResult>& rows = *page;
        double best = 1e300;
        double bestCpu = 0;
        std::size_t bestCount = 0;
        for (int round = 0; round < 5; ++round) {
            std::atomic<std::size_t> carried{0};
            std::array<double, 2> threadCpu{};
            const auto start = std::chrono::steady_clock::now();
            {
                std::vector<std::jthread> threads;
                for (std::size_t t = 0; t < 2; ++t) {
                    threads.emplace_back([&, t] {
                        const double threadStart = bench::threadCpuSeconds();
                        IssueFinder finder(history);
                        std::size_t mine = 0;
                        for (std::size_t i = t; i < rows.size(); i += 2) {
                            const auto p = finder.find(rows[i].verifiedThrough);
                            if (verifyStored(rows[i], history, p)) {
                                ++mine;
                            }
                        }
                        carried += mine;
                        threadCpu[t] = bench::threadCpuSeconds() - threadStart;
                    });
                }
            }
            const double took = seconds(std::chrono::steady_clock::now() - start);
            if (took < best) {
                best = took;
                bestCpu = threadCpu[0] + threadCpu[1];
                bestCount = carried.load();
            }
        }
        wall += best;
        cpu += bestCpu;
        count += bestCount;
    }
    return wall;
}

// The calling thread's database work, with nothing worked out, rolled back so that the library
// stays as it was (the commit is not included); best of three each:
//   - bringing the library forward: the rows not current counted, then read a page at a time
//     with their stored state and written back through the statement verify-all uses, their
//     state as it was but for the issue they are verified through;
//   - a full verification: the same rows counted and read as --full reads them (no state), and
//     written with the same statistics;
//   - the least a row can cost: each of those rows rewritten with two columns only (the
//     statement that marks a formula rejected).
// Then the commit of those rows once written: they are written back as they were, so the
// library stays as it was, and the commit alone is timed.
struct StorageFloor {
    std::size_t rows = 0;
    std::array<double, 3> wall{1e300, 1e300, 1e300};
    std::array<double, 3> cpu{};
    double commit = 0;
};

StorageFloor storageFloor(Database& db, const DrawHistory& history) {
    StorageFloor floor;
    std::vector<std::int64_t> every;
    std::vector<BacktestResult> states;
    const std::string newest = history.issue(0);
    auto measure = [&](std::size_t which, const std::function<void()>& work) {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        {
            Transaction transaction(db);
            work();
            const double took = seconds(std::chrono::steady_clock::now() - start);
            if (took < floor.wall[which]) {
                floor.wall[which] = took;
                floor.cpu[which] = cpuSeconds() - cpuStart;
            }
        }  // rolled back
    };
    for (int round = 0; round < 3; ++round) {
        measure(0, [&] {
            every.clear();
            states.clear();
            LibraryPages pages(db, false, newest);
            (void)pages.count();
            StatisticsWriter writer(db);
            std::vector<std::int64_t> ids;
            for (auto page = pages.next(8192, ids); page && !page->empty();
                 page = pages.next(8192, ids)) {
                for (std::size_t i = 0; i < page->size(); ++i) {
                    BacktestResult& row = (*page)[i];
                    row.verifiedThrough = newest;
                    (void)writer.writeById(ids[i], row);
                    states.push_back(std::move(row));
                }
                every.insert(every.end(), ids.begin(), ids.end());
            }
        });
        measure(1, [&] {
            LibraryPages pages(db, true, newest);
            (void)pages.count();
            StatisticsWriter writer(db);
            std::vector<std::int64_t> ids;
            std::size_t at = 0;
            for (auto page = pages.next(8192, ids); page && !page->empty();
                 page = pages.next(8192, ids)) {
                for (std::size_t i = 0; i < page->size() && at < states.size(); ++i, ++at) {
                    (void)writer.writeById(ids[i], states[at]);
                }
            }
        });
        measure(2, [&] {
            StatisticsWriter writer(db);
            for (const std::int64_t id : every) {
                (void)writer.markRejectedById(id, newest);
            }
        });
    }
    floor.rows = every.size();
    Transaction transaction(db);
    LibraryPages pages(db, false, newest);
    StatisticsWriter writer(db);
    std::vector<std::int64_t> ids;
    for (auto page = pages.next(8192, ids); page && !page->empty(); page = pages.next(8192, ids)) {
        for (std::size_t i = 0; i < page->size(); ++i) {
            (void)writer.writeById(ids[i], (*page)[i]);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    (void)transaction.commit();
    floor.commit = seconds(std::chrono::steady_clock::now() - start);
    return floor;
}

// 大乐透 against 双色球: the same generated library (one seed; each game's seven ball names) over
// each game's real history, measured the same way for both, turn about so that a busy machine
// disturbs both alike. Each measure is given per draw and formula (CPU nanoseconds), and as the
// ratio 大乐透 / 双色球 of those. A third case, 双色球 over only its newest draws, as many as
// 大乐透 has, tells what the shorter history alone does: a formula's own costs (reading,
// compiling, writing its row) are spread over fewer draws.
struct GameRun {
    const Game* game = nullptr;
    std::vector<Draw> older;  // every draw but the newest, newest first
    Draw newest;
    std::string path;      // the library verified through the draw before the newest
    std::string verified;  // a copy of it, the start of each add-draw
    double verifyCpu = 0;  // in process: verifyLibrary --full
    double verifyWall = 0;
    double forwardCpu = 0;  // in process: the computation alone of one new draw
    double forwardWall = 0;
    std::size_t forwardCount = 0;
    double processVerifyCpu = 0;  // whole processes
    double processVerifyWall = 0;
    double processAddCpu = 0;
    double processAddWall = 0;
    std::size_t rejected = 0;
    double draws() const { return static_cast<double>(older.size()); }
};

std::vector<std::string> addDrawArguments(const std::string& program, const std::string& path,
                                          const Draw& draw, const Game& game) {
    std::vector<std::string> add = {program, "--db", path, "add-draw", draw.issue, draw.date};
    const std::array<int, 6> reds = draw.drawnOrder.value_or(draw.reds);
    for (int k = 0; k < game.redsDrawn; ++k) {
        add.push_back(std::to_string(reds[static_cast<std::size_t>(k)]));
    }
    add.push_back(std::to_string(draw.blue));
    if (game.bluesDrawn > 1) {
        add.push_back(std::to_string(draw.blue2));
    }
    return add;
}

// One measure of the three cases: its CPU seconds and wall seconds each, and the draws it is
// divided by (1: per formula alone).
struct GameMeasure {
    std::array<double, 3> cpu{};
    std::array<double, 3> wall{};
    std::array<double, 3> draws{};
};

void printGameRow(const char* measure, std::size_t formulas, const GameMeasure& m,
                  const char* how) {
    const double n = static_cast<double>(formulas);
    std::array<double, 3> ns{};
    for (std::size_t g = 0; g < 3; ++g) {
        ns[g] = m.cpu[g] / (m.draws[g] * n) * 1e9;
    }
    std::printf(
        "| 大乐透 vs 双色球: %s | %zu | %.3f | %.0f | %.1f | %s; 双色球 %.0f draws %.3f CPU s "
        "(%.3f s), 大乐透 %.0f draws %.3f CPU s (%.3f s); per draw and formula %.2f ns against "
        "%.2f ns: 大乐透/双色球 %.3f; 双色球 over its newest %.0f draws %.3f CPU s (%.2f ns): "
        "大乐透 against it %.3f |\n",
        measure, formulas, m.wall[1], n / m.wall[1], peakMegabytes(), how, m.draws[0], m.cpu[0],
        m.wall[0], m.draws[1], m.cpu[1], m.wall[1], ns[1], ns[0], ns[1] / ns[0], m.draws[2],
        m.cpu[2], ns[2], ns[1] / ns[2]);
}

int compareGames(std::size_t librarySize, int rounds) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("strikeout-bench-games-" + std::to_string(static_cast<long long>(getpid())));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::array<GameRun, 3> runs;
    const std::array<const Game*, 3> games = {&kShuangseqiu, &kDaletou, &kShuangseqiu};
    const std::array<const char*, 3> names = {"ssq", "dlt", "ssq-short"};
    for (std::size_t g = 0; g < 3; ++g) {
        GameRun& run = runs[g];
        run.game = games[g];
        auto history = bench::gameHistory(*run.game, STRIKEOUT_DATA);
        if (!history) {
            std::fprintf(stderr, "%s\n", history.error().c_str());
            return 1;
        }
        run.newest = history->front();
        const std::size_t kept = g == 2 ? runs[1].older.size() + 1 : history->size();
        run.older.assign(history->begin() + 1, history->begin() + static_cast<long>(kept));
        const std::vector<std::string> library =
            bench::generateLibrary(librarySize, 20260813, false, *run.game);
        run.path = (folder / ("games-" + std::string(names[g]) + ".db")).string();
        run.verified = run.path + ".verified";
        Database db;
        if (Status made = makeDatabase(db, run.path, run.older, library, *run.game); !made) {
            std::fprintf(stderr, "%s\n", made.error().c_str());
            return 1;
        }
    }
    // Turn about: 0 1 2 2 1 0 0 1 2 ...
    std::vector<std::size_t> order;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t g = 0; g < 3; ++g) {
            order.push_back(r % 2 == 0 ? g : 2 - g);
        }
    }
    const double perRun = 1.0 / rounds;
    // In process: the whole library verified (read, back-tested on every core, written).
    for (const std::size_t g : order) {
        GameRun& run = runs[g];
        Database db;
        if (Status opened = db.open(run.path); !opened) {
            std::fprintf(stderr, "%s\n", opened.error().c_str());
            return 1;
        }
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const DrawHistoryPtr draws = loadDrawHistory(db).value();
        auto summary = verifyLibrary(db, *draws, true);
        run.verifyWall += seconds(std::chrono::steady_clock::now() - start) * perRun;
        run.verifyCpu += (cpuSeconds() - cpuStart) * perRun;
        if (!summary) {
            std::fprintf(stderr, "%s\n", summary.error().c_str());
            return 1;
        }
        run.rejected = summary->rejected;
    }
    for (GameRun& run : runs) {
        std::filesystem::copy_file(run.path, run.verified,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The computation alone of one new draw (as bringForwardCompute: best of 5 a page).
    for (const std::size_t g : order) {
        GameRun& run = runs[g];
        const std::string copy = run.path + ".forward";
        std::filesystem::copy_file(run.verified, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        Database db;
        Status opened = db.open(copy);
        if (opened) {
            opened = insertDraws(db, {run.newest});
        }
        if (!opened) {
            std::fprintf(stderr, "%s\n", opened.error().c_str());
            return 1;
        }
        const DrawHistoryPtr newer = loadDrawHistory(db).value();
        double cpu = 0;
        std::size_t count = 0;
        run.forwardWall += bringForwardCompute(db, *newer, cpu, count) * perRun;
        run.forwardCpu += cpu * perRun;
        run.forwardCount = count;
        db.close();
        std::filesystem::remove(copy);
    }
    // Whole processes: verify-all --full, then add-draw of the newest draw on a fresh copy of the
    // verified library.
    const char* cli = std::getenv("STRIKEOUT_BENCH_CLI");
    const std::string program = cli != nullptr ? cli : STRIKEOUT_CLI;
    for (const std::size_t g : order) {
        GameRun& run = runs[g];
        const bench::ProcessRun verify =
            bench::runProcess({program, "--db", run.path, "verify-all", "--full"});
        if (!verify.ok || verify.exitCode > 1) {
            std::fprintf(stderr, "verify-all --full failed (%d)\n", verify.exitCode);
            return 1;
        }
        run.processVerifyCpu += verify.cpu * perRun;
        run.processVerifyWall += verify.wall * perRun;
    }
    for (const std::size_t g : order) {
        GameRun& run = runs[g];
        const std::string copy = run.path + ".add";
        std::filesystem::copy_file(run.verified, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        const bench::ProcessRun added =
            bench::runProcess(addDrawArguments(program, copy, run.newest, *run.game));
        if (!added.ok || added.exitCode != 0) {
            std::fprintf(stderr, "add-draw failed (%d)\n", added.exitCode);
            return 1;
        }
        run.processAddCpu += added.cpu * perRun;
        run.processAddWall += added.wall * perRun;
        std::filesystem::remove(copy);
    }
    auto measure = [&](auto cpu, auto wall, bool perDraw) {
        GameMeasure m;
        for (std::size_t g = 0; g < 3; ++g) {
            m.cpu[g] = runs[g].*cpu;
            m.wall[g] = runs[g].*wall;
            m.draws[g] = perDraw ? runs[g].draws() : 1;
        }
        return m;
    };
    char how[200];
    std::snprintf(how, sizeof how, "mean of %d turn about; %zu and %zu rejected", rounds,
                  runs[0].rejected, runs[1].rejected);
    printGameRow("verify-all, in process, DB write", librarySize,
                 measure(&GameRun::verifyCpu, &GameRun::verifyWall, true), how);
    printGameRow("whole process: strikeout-cli verify-all --full", librarySize,
                 measure(&GameRun::processVerifyCpu, &GameRun::processVerifyWall, true), how);
    // One new draw: per formula brought forward (one draw each).
    std::snprintf(how, sizeof how,
                  "mean of %d turn about; one draw, so per formula; %zu and %zu brought forward",
                  rounds, runs[0].forwardCount, runs[1].forwardCount);
    printGameRow("one new draw: the computation alone (verifyStored), 2 threads, best of 5",
                 librarySize, measure(&GameRun::forwardCpu, &GameRun::forwardWall, false), how);
    std::snprintf(how, sizeof how, "mean of %d turn about; one draw, so per formula", rounds);
    printGameRow("whole process: strikeout-cli add-draw, library brought forward", librarySize,
                 measure(&GameRun::processAddCpu, &GameRun::processAddWall, false), how);
    if (std::getenv("STRIKEOUT_BENCH_KEEP") != nullptr) {
        std::fprintf(stderr, "kept %s\n", folder.string().c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}

// The other libraries of verify_all_bench for both games, in process, turn about: the library
// whose leaves are a quarter the other names (the drawn order, which 大乐透's bundled history
// lacks, so those formulas make no call on its draws; the date, statistics, earlier draws), and
// the first library judged as tail kills. Per draw and formula, and the ratio.
int compareGameLibraries(std::size_t librarySize, int rounds) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("strikeout-bench-libraries-" + std::to_string(static_cast<long long>(getpid())));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::array<const Game*, 2> games = {&kShuangseqiu, &kDaletou};
    constexpr std::size_t kKinds = 2;  // new names, tail kills
    std::array<std::array<std::string, kKinds>, 2> paths;
    std::array<double, 2> draws{};
    for (std::size_t g = 0; g < 2; ++g) {
        auto history = bench::gameHistory(*games[g], STRIKEOUT_DATA);
        if (!history) {
            std::fprintf(stderr, "%s\n", history.error().c_str());
            return 1;
        }
        draws[g] = static_cast<double>(history->size());
        std::array<std::vector<LibraryFormula>, kKinds> libraries;
        for (std::string& text : bench::generateLibrary(librarySize, 20261213, true, *games[g])) {
            libraries[0].push_back({std::move(text), FormulaKind::Number});
        }
        for (std::string& text : bench::generateLibrary(librarySize, 20260813, false, *games[g])) {
            libraries[1].push_back({std::move(text), FormulaKind::Tail});
        }
        for (std::size_t k = 0; k < kKinds; ++k) {
            paths[g][k] =
                (folder / (std::string(games[g]->word) + "-" + std::to_string(k) + ".db")).string();
            Database db;
            Status made = db.create(paths[g][k], *games[g]);
            if (made) {
                made = insertDraws(db, std::vector<Draw>(history->rbegin(), history->rend()));
            }
            if (made) {
                if (auto added = insertNewFormulas(db, libraries[k]); !added) {
                    made = Error{added.error()};
                }
            }
            if (!made) {
                std::fprintf(stderr, "%s\n", made.error().c_str());
                return 1;
            }
        }
    }
    std::array<std::array<double, kKinds>, 2> cpu{};
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t turn = 0; turn < 2; ++turn) {
            const std::size_t g = r % 2 == 0 ? turn : 1 - turn;
            for (std::size_t k = 0; k < kKinds; ++k) {
                Database db;
                if (Status opened = db.open(paths[g][k]); !opened) {
                    std::fprintf(stderr, "%s\n", opened.error().c_str());
                    return 1;
                }
                const double cpuStart = cpuSeconds();
                const DrawHistoryPtr history = loadDrawHistory(db).value();
                if (auto summary = verifyLibrary(db, *history, true); !summary) {
                    std::fprintf(stderr, "%s\n", summary.error().c_str());
                    return 1;
                }
                cpu[g][k] += (cpuSeconds() - cpuStart) / rounds;
            }
        }
    }
    const char* const kNames[kKinds] = {"verify-all, new names in a quarter of the leaves",
                                        "verify-all of the library as tail kills"};
    const double n = static_cast<double>(librarySize);
    for (std::size_t k = 0; k < kKinds; ++k) {
        const double ssqNs = cpu[0][k] / (draws[0] * n) * 1e9;
        const double dltNs = cpu[1][k] / (draws[1] * n) * 1e9;
        std::printf(
            "| 大乐透 vs 双色球: %s, in process, DB write | %zu | | | %.1f | mean of %d turn "
            "about; "
            "双色球 %.0f draws %.3f CPU s, 大乐透 %.0f draws %.3f CPU s; per draw and formula "
            "%.2f ns against %.2f ns: 大乐透/双色球 %.3f |\n",
            kNames[k], librarySize, peakMegabytes(), rounds, draws[0], cpu[0][k], draws[1],
            cpu[1][k], dltNs, ssqNs, dltNs / ssqNs);
    }
    if (std::getenv("STRIKEOUT_BENCH_KEEP") != nullptr) {
        std::fprintf(stderr, "kept %s\n", folder.string().c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}

int run(std::size_t librarySize) {
    auto history = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    if (!history) {
        std::fprintf(stderr, "%s\n", history.error().c_str());
        return 1;
    }
    auto ordered = readHistoryCsv(STRIKEOUT_DATA "/ssq_history_drawn_order.csv");
    if (!ordered) {
        std::fprintf(stderr, "%s\n", ordered.error().c_str());
        return 1;
    }
    if (auto attached = attachDrawnOrder(*history, *ordered); !attached) {
        std::fprintf(stderr, "%s\n", attached.error().c_str());
        return 1;
    }
    const std::vector<std::string> library = bench::generateLibrary(librarySize, 20260813);

    // A folder of this run's own: benchmarks of other builds may run beside it.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("strikeout-bench-" + std::to_string(static_cast<long long>(getpid())));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (std::getenv("STRIKEOUT_BENCH_ONLY_KINDS") != nullptr) {
        // Only the row of tail kills against number kills.
        const bool ran = verifyTailAgainstNumber(*history, folder);
        std::filesystem::remove_all(folder);
        return ran ? 0 : 1;
    }
    Database db;
    // The newest draw comes later, to bring the library forward over it.
    const std::vector<Draw> older(history->begin() + 1, history->end());
    if (Status made = makeDatabase(db, (folder / "Database1.db").string(), older, library); !made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }

    // Ours: read the draws, verify the library a page at a time on every core, write in one
    // transaction; only the first results are kept, to compare with the baseline.
    const std::size_t baselineSize =
        std::getenv("STRIKEOUT_BENCH_NO_BASELINE") || librarySize > kLibrarySize ? 0
                                                                                 : kBaselineSize;
    std::vector<std::string> formulas;
    std::vector<Result<BacktestResult>> kept;
    VerifyAllOptions options;
    options.onResult = [&](const std::string& formula, const Result<BacktestResult>& result) {
        if (kept.size() < baselineSize) {
            formulas.push_back(formula);
            kept.push_back(result);
        }
    };
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const DrawHistoryPtr draws = loadDrawHistory(db).value();
    auto summary = verifyLibrary(db, *draws, true, options);
    const double ours = seconds(std::chrono::steady_clock::now() - start);
    const double oursCpu = cpuSeconds() - cpuStart;
    const double oursPeak = peakMegabytes();
    if (!summary) {
        std::fprintf(stderr, "%s\n", summary.error().c_str());
        return 1;
    }

    // Baseline on the first 2,000 formulas, checked against ours as it goes.
    const double baselineCpuStart = cpuSeconds();
    const auto baselineStart = std::chrono::steady_clock::now();
    std::size_t disagreements = 0;
    for (std::size_t i = 0; i < baselineSize; ++i) {
        auto baseline = baselineBacktest(db, formulas[i]);
        const auto& mine = kept[i];
        if (baseline.ok() != mine.ok() ||
            (baseline && (baseline->red != mine->red || baseline->blue != mine->blue))) {
            ++disagreements;
        }
    }
    const double baseline = seconds(std::chrono::steady_clock::now() - baselineStart);
    const double baselineCpu = cpuSeconds() - baselineCpuStart;

    // One new draw: every formula brought forward over it.
    if (Status added = insertDraws(db, {history->front()}); !added) {
        std::fprintf(stderr, "%s\n", added.error().c_str());
        return 1;
    }
    double computeCpu = 0;
    std::size_t computed = 0;
    double computeWall = 0;
    StorageFloor floor;
    {
        const DrawHistoryPtr newer = loadDrawHistory(db).value();
        computeWall = bringForwardCompute(db, *newer, computeCpu, computed);
        floor = storageFloor(db, *newer);
    }
    const double forwardCpuStart = cpuSeconds();
    const auto forwardStart = std::chrono::steady_clock::now();
    const DrawHistoryPtr newer = loadDrawHistory(db).value();
    auto forward = verifyLibrary(db, *newer, false);
    const double forwardTime = seconds(std::chrono::steady_clock::now() - forwardStart);
    const double forwardCpu = cpuSeconds() - forwardCpuStart;
    if (!forward) {
        std::fprintf(stderr, "%s\n", forward.error().c_str());
        return 1;
    }

    const double oursRate = static_cast<double>(librarySize) / ours;
    std::string versus;
    if (baselineSize > 0) {
        // Wall time on every core against the one-thread baseline, and CPU time against CPU
        // time (the figure a busy machine disturbs least).
        versus = "; " +
                 std::to_string(static_cast<long long>(
                     oursRate / (static_cast<double>(baselineSize) / baseline))) +
                 "x the baseline, " +
                 std::to_string(
                     static_cast<long long>((static_cast<double>(librarySize) / oursCpu) /
                                            (static_cast<double>(baselineSize) / baselineCpu))) +
                 "x per CPU second";
    }
    std::printf(
        "| verify-all, columnar, %zu draws, DB write | %zu | %.3f | %.0f | %.1f | %zu rejected, "
        "%.2f CPU s%s |\n",
        draws->size(), librarySize, ours, oursRate, oursPeak, summary->rejected, oursCpu,
        versus.c_str());
    std::printf(
        "| one new draw: library brought forward, DB write | %zu | %.3f | %.0f | %.1f | %zu "
        "brought forward, %.2f CPU s |\n",
        forward->verified, forwardTime, static_cast<double>(forward->verified) / forwardTime,
        peakMegabytes(), forward->broughtForward, forwardCpu);
    std::printf(
        "| one new draw: the computation alone (verifyStored), 2 threads, best of 5 | %zu | "
        "%.3f | "
        "%.0f | | %.3f CPU s |\n",
        computed, computeWall, static_cast<double>(computed) / computeWall, computeCpu);
    std::printf(
        "| the database alone, nothing worked out (rolled back, no commit), best of 3: one new "
        "draw, every state read and written back | %zu | %.3f | %.0f | | %.3f CPU s; --full "
        "(no state read): %.3f s, %.3f CPU s; each row rewritten with two columns only: %.3f s, "
        "%.3f CPU s; the commit of the rows written: %.3f s |\n",
        floor.rows, floor.wall[0], static_cast<double>(floor.rows) / floor.wall[0], floor.cpu[0],
        floor.wall[1], floor.cpu[1], floor.wall[2], floor.cpu[2], floor.commit);
    if (baselineSize > 0) {
        std::printf(
            "| baseline: one SQLite query per formula | %zu | %.3f | %.0f | %.1f | %zu "
            "disagree with ours, %.2f CPU s |\n",
            baselineSize, baseline, static_cast<double>(baselineSize) / baseline, peakMegabytes(),
            disagreements, baselineCpu);
    }
    db.close();
    if (!runWholeProcesses(
            older, history->front(), library, folder,
            baselineSize > 0 ? static_cast<double>(baselineSize) / baseline : 0,
            baselineSize > 0 ? static_cast<double>(baselineSize) / baselineCpu : 0)) {
        return 1;
    }
    if (librarySize == kLibrarySize && !std::getenv("STRIKEOUT_BENCH_ONLY_FIRST") &&
        (!verifyLibraryWithNewNames(*history, folder) ||
         !verifyTailAgainstNumber(*history, folder))) {
        return 1;
    }
    if (std::getenv("STRIKEOUT_BENCH_KEEP") != nullptr) {
        // Its databases stay for profiling: Database3.db is one draw behind, library unverified
        // after a copy is taken before the first run.
        std::fprintf(stderr, "kept %s\n", folder.string().c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return disagreements == 0 ? 0 : 1;
}

}  // namespace
}  // namespace strikeout

// verify_all_bench [LIBRARY_SIZE]: 100,000 formulas unless told; the baseline runs only up
// to that size. STRIKEOUT_BENCH_ONLY_KINDS=1 runs only the row of tail kills against number
// kills. verify_all_bench games [LIBRARY_SIZE [ROUNDS]]: only the rows of 大乐透 against 双色球,
// each measure ROUNDS times for each game (2 unless told), the other libraries too.
int main(int argc, char** argv) {
    int measured = 0;
    if (strikeout::bench::measureIfAsked(argc, argv, measured)) {
        return measured;
    }
    if (argc > 1 && std::string(argv[1]) == "games") {
        const std::size_t size = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000;
        const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
        const std::size_t formulas = size == 0 ? 100000 : size;
        const int turns = rounds < 1 ? 2 : rounds;
        // STRIKEOUT_BENCH_ONLY_LIBRARIES=1: only the rows of the other libraries.
        return (std::getenv("STRIKEOUT_BENCH_ONLY_LIBRARIES") == nullptr &&
                strikeout::compareGames(formulas, turns) != 0) ||
                       strikeout::compareGameLibraries(formulas, turns) != 0
                   ? 1
                   : 0;
    }
    const std::size_t size = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    return strikeout::run(size == 0 ? 100000 : size);
}
