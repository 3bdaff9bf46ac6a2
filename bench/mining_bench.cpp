// Formula mining at scale: sampled candidates of up to 7 leaves over the real history with its
// drawn order, red, hold-out 300, top 50, on every core. STRIKEOUT_MINING_COUNT sets the number
// of candidates (default 10,000,000); the row states the time, the rate, the peak memory and
// where the thread time went. `mining_bench tail` (or pick) mines that kind of formula instead
// of number kills: tail kills are ranked by the p-values of their calls. `mining_bench shards`
// mines the same candidates once and as 8 shards one after another, each on every core as a
// machine of its own would, and states the shards' CPU seconds against the run's (goal: within
// 5 %) and the merge of the 8 shards from their texts (goal: <= 1 s). `mining_bench games` mines
// the same sampled candidates over 双色球's and over 大乐透's real history, front side, each over
// its game's twenty names that are not the drawn order (大乐透's bundled history has none), turn
// about, and states each game's CPU seconds per training draw and formula and their ratio
// (default 1,000,000 candidates a run).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/common/formula_kind.h"
#include "core/common/game_rules.h"
#include "core/db/history_csv.h"
#include "core/history/draw_history.h"
#include "core/mining/formula_mining.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"

namespace strikeout {
namespace {

using bench::cpuSeconds;
using bench::peakMegabytes;
using bench::seconds;

Result<DrawHistory> realHistory() {
    auto csv = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    if (!csv) {
        return Error{csv.error()};
    }
    auto ordered = readHistoryCsv(STRIKEOUT_DATA "/ssq_history_drawn_order.csv");
    if (!ordered) {
        return Error{ordered.error()};
    }
    if (auto attached = attachDrawnOrder(*csv, *ordered); !attached) {
        return Error{attached.error()};
    }
    return DrawHistory(*csv);
}

// The game's ball names, then the names every game has that are not the drawn order: twenty for
// either game, in the same places.
std::vector<std::string> namesWithoutDrawnOrder(const Game& game) {
    std::vector<std::string> names = bench::ballNames(game);
    for (const char* name : {"期号", "日", "月", "年", "星期", "和值", "跨度", "ac", "质数个数",
                             "奇数个数", "大号个数", "尾和", "连号个数"}) {
        names.emplace_back(name);
    }
    return names;
}

int runGames() {
    MiningSettings settings;
    settings.leaves = 7;
    settings.count = 1'000'000;
    if (const char* count = std::getenv("STRIKEOUT_MINING_COUNT")) {
        settings.count = std::atoll(count);
    }
    settings.holdout = 300;
    settings.top = 50;
    settings.seed = 20261213;
    const std::array<const Game*, 2> games = {&kShuangseqiu, &kDaletou};
    std::array<std::optional<DrawHistory>, 2> histories;
    for (std::size_t g = 0; g < 2; ++g) {
        auto draws = bench::gameHistory(*games[g], STRIKEOUT_DATA);
        if (!draws) {
            std::fprintf(stderr, "%s\n", draws.error().c_str());
            return 1;
        }
        histories[g].emplace(*draws, *games[g]);
    }
    std::array<double, 2> cpu{};
    std::array<double, 2> wall{};
    std::array<double, 2> evaluation{};
    std::array<int, 2> trainDraws{};
    std::array<long long, 2> rejected{};
    // STRIKEOUT_MINING_GAME=ssq or dlt: that game's run alone, once (for counting its
    // instructions under callgrind).
    std::vector<std::size_t> order = {0, 1, 1, 0};
    if (const char* only = std::getenv("STRIKEOUT_MINING_GAME")) {
        order = {std::string(only) == kDaletou.word ? std::size_t{1} : std::size_t{0}};
    }
    const int runs = order.size() == 1 ? 1 : 2;
    for (const std::size_t g : order) {
        MiningSettings mine = settings;
        mine.names = namesWithoutDrawnOrder(*games[g]);
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto result = mineFormulas(*histories[g], mine);
        wall[g] += seconds(std::chrono::steady_clock::now() - start) / runs;
        cpu[g] += (cpuSeconds() - cpuStart) / runs;
        if (!result) {
            std::fprintf(stderr, "%s\n", result.error().c_str());
            return 1;
        }
        const MiningTimes& t = result->times;
        evaluation[g] =
            100 * t.evaluation / (t.generation + t.evaluation + t.duplicates + t.ranking);
        trainDraws[g] = result->trainDraws;
        rejected[g] = result->rejected;
    }
    const double n = static_cast<double>(settings.count);
    const double ssqNs = cpu[0] / (trainDraws[0] * n) * 1e9;
    const double dltNs = cpu[1] / (trainDraws[1] * n) * 1e9;
    std::printf(
        "| 大乐透 vs 双色球: mining, %lld sampled formulas of up to 7 leaves over the twenty names "
        "without the drawn order, front, hold-out 300, top 50 | %lld | %.2f | %.0f | %.1f | mean "
        "of %d turn about; 双色球 %d training draws %.2f CPU s (%.2f s, %.0f formulas/s, %.0f%% "
        "evaluating, %lld rejected), 大乐透 %d training draws %.2f CPU s (%.2f s, %.0f "
        "formulas/s, %.0f%% evaluating, %lld rejected); per training draw and formula %.2f ns "
        "against %.2f ns: 大乐透/双色球 %.3f |\n",
        settings.count, settings.count, wall[1], n / wall[1], peakMegabytes(), runs, trainDraws[0],
        cpu[0], wall[0], n / wall[0], evaluation[0], rejected[0], trainDraws[1], cpu[1], wall[1],
        n / wall[1], evaluation[1], rejected[1], dltNs, ssqNs, dltNs / ssqNs);
    return 0;
}

int runShards() {
    const auto history = realHistory();
    if (!history) {
        std::fprintf(stderr, "%s\n", history.error().c_str());
        return 1;
    }
    MiningSettings settings;
    settings.leaves = 7;
    settings.count = 10'000'000;
    if (const char* count = std::getenv("STRIKEOUT_MINING_COUNT")) {
        settings.count = std::atoll(count);
    }
    settings.holdout = 300;
    settings.top = 50;
    settings.seed = 20261213;
    constexpr int kParts = 8;

    double cpu = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    const auto one = mineFormulas(*history, settings);
    const double oneWall = seconds(std::chrono::steady_clock::now() - start);
    const double oneCpu = cpuSeconds() - cpu;
    if (!one) {
        std::fprintf(stderr, "%s\n", one.error().c_str());
        return 1;
    }
    std::vector<std::string> texts;
    std::vector<std::string> names;
    double shardsCpu = 0;
    double shardsWall = 0;
    double slowestCpu = 0;
    for (int part = 1; part <= kParts; ++part) {
        cpu = cpuSeconds();
        start = std::chrono::steady_clock::now();
        const auto shard = mineShard(*history, settings, part, kParts);
        shardsWall += seconds(std::chrono::steady_clock::now() - start);
        const double shardCpu = cpuSeconds() - cpu;
        shardsCpu += shardCpu;
        slowestCpu = std::max(slowestCpu, shardCpu);
        if (!shard) {
            std::fprintf(stderr, "%s\n", shard.error().c_str());
            return 1;
        }
        texts.push_back(shardJson(*shard));
        names.push_back("shard " + std::to_string(part));
    }
    // The merge as mine-merge does it: the shards read from their texts, merged, hold-out and
    // verdict worked out.
    start = std::chrono::steady_clock::now();
    std::vector<MiningShard> shards;
    for (const std::string& text : texts) {
        auto shard = parseShard(text);
        if (!shard) {
            std::fprintf(stderr, "%s\n", shard.error().c_str());
            return 1;
        }
        shards.push_back(std::move(*shard));
    }
    const auto merged = mergeShards(*history, shards, names);
    const double mergeWall = seconds(std::chrono::steady_clock::now() - start);
    if (!merged) {
        std::fprintf(stderr, "%s\n", merged.error().c_str());
        return 1;
    }
    bool same = merged->top.size() == one->top.size();
    for (std::size_t i = 0; same && i < one->top.size(); ++i) {
        same = merged->top[i].formula == one->top[i].formula;
    }
    std::size_t bytes = 0;
    for (const std::string& text : texts) {
        bytes += text.size();
    }
    std::printf(
        "| mining in %d shards, %lld sampled formulas of up to 7 leaves, red, hold-out 300, top 50 "
        "| %lld | %.2f | %.0f | %.1f | shards %.1f CPU s against one run's %.1f CPU s (%+.1f%%), "
        "slowest shard %.1f CPU s; one run %.1f s wall; merge of the %d shard texts (%.0f KB) %.3f "
        "s; %s top list |\n",
        kParts, settings.count, merged->generated, shardsWall,
        static_cast<double>(merged->generated) / shardsWall, peakMegabytes(), shardsCpu, oneCpu,
        100 * (shardsCpu - oneCpu) / oneCpu, slowestCpu, oneWall, kParts,
        static_cast<double>(bytes) / 1024, mergeWall, same ? "the same" : "ANOTHER");
    return same ? 0 : 1;
}

int run(FormulaKind kind) {
    auto csv = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    if (!csv) {
        std::fprintf(stderr, "%s\n", csv.error().c_str());
        return 1;
    }
    // The drawn order (出1..出6) as init stores it, so that formulas over it are judged too.
    auto ordered = readHistoryCsv(STRIKEOUT_DATA "/ssq_history_drawn_order.csv");
    if (!ordered) {
        std::fprintf(stderr, "%s\n", ordered.error().c_str());
        return 1;
    }
    if (auto attached = attachDrawnOrder(*csv, *ordered); !attached) {
        std::fprintf(stderr, "%s\n", attached.error().c_str());
        return 1;
    }
    const DrawHistory history(*csv);
    MiningSettings settings;
    settings.rule.kind = kind;
    settings.leaves = 7;
    settings.count = 10'000'000;
    if (const char* count = std::getenv("STRIKEOUT_MINING_COUNT")) {
        settings.count = std::atoll(count);
    }
    settings.holdout = 300;
    settings.top = 50;
    settings.seed = 20261213;

    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto result = mineFormulas(history, settings);
    const double wall = seconds(std::chrono::steady_clock::now() - start);
    const double cpu = cpuSeconds() - cpuStart;
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        return 1;
    }
    const MiningTimes& t = result->times;
    const std::string kindLabel =
        kind == FormulaKind::Number ? std::string() : " " + std::string(kindWord(kind));
    const double total = t.generation + t.evaluation + t.duplicates + t.ranking;
    auto share = [&](double part) { return total > 0 ? 100 * part / total : 0.0; };
    std::printf(
        "| mining, %lld sampled formulas of up to 7 leaves, red%s, hold-out 300, top 50 | %lld | "
        "%.2f | %.0f | %.1f | %.1f CPU s; generation %.1f%%, duplicates %.1f%%, evaluation "
        "%.1f%%, ranking %.1f%%; %lld distinct, %lld merged, %lld rejected; %s |\n",
        settings.count, kindLabel.c_str(), result->generated, wall,
        static_cast<double>(result->generated) / wall, peakMegabytes(), cpu, share(t.generation),
        share(t.duplicates), share(t.evaluation), share(t.ranking), result->distinct,
        result->merged, result->rejected, result->summary.verdict.c_str());
    return 0;
}

}  // namespace
}  // namespace strikeout

// mining_bench [number|tail|pick|shards|games]: number kills unless told.
int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "games") {
        return strikeout::runGames();
    }
    if (argc > 1 && std::string(argv[1]) == "shards") {
        return strikeout::runShards();
    }
    const auto kind = strikeout::kindOfWord(argc > 1 ? argv[1] : "number");
    if (!kind) {
        std::fprintf(stderr, "mining_bench [number|tail|pick|shards|games]\n");
        return 2;
    }
    return strikeout::run(*kind);
}
