#pragma once
// Formula mining that shows whether the winners are real: generate many formulas, rank them by
// their back-test over the training window (every draw but the newest H), keep the best N, and
// judge those on the H newest draws, which played no part in picking them.
//
// Candidates are generated and judged a block at a time and never held all at once: each
// block is evaluated on every thread, then merged in generation order into the set of
// behaviours seen (two formulas with the same calls on every training draw are one; the
// shortest text stands for them, the first generated among equals) and a bounded ranking of
// the best N. The result is the same whatever the number of threads. A stop between blocks
// keeps everything merged so far, hold-out included.
//
// The candidates are judged as the rule's formula kind: number kills, tail kills (the value's
// last digit kills every ball of its tail) or picks. Each record's chance follows its own calls
// (core/analysis/chance_model.h): a tail kill naming four reds is right less often than one
// naming three, so tail kills are ranked by the exact p-value of their calls, not by their
// count of right calls alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/history/draw_history.h"
#include "core/mining/candidate_evaluator.h"

namespace strikeout {

enum class MiningRank { PValue, Accuracy, LongestRight };

// The ranks' words in the command line and in shard files: "p", "accuracy", "longest".
struct MiningRankWord {
    MiningRank rank;
    std::string_view word;
};
inline constexpr MiningRankWord kMiningRankWords[] = {{MiningRank::PValue, "p"},
                                                      {MiningRank::Accuracy, "accuracy"},
                                                      {MiningRank::LongestRight, "longest"}};

constexpr std::string_view miningRankWord(MiningRank rank) {
    for (const MiningRankWord& r : kMiningRankWords) {
        if (r.rank == rank) {
            return r.word;
        }
    }
    return "p";
}

// The rank of a word; nullopt for any other word.
constexpr std::optional<MiningRank> miningRankOfWord(std::string_view word) {
    for (const MiningRankWord& r : kMiningRankWords) {
        if (r.word == word) {
            return r.rank;
        }
    }
    return std::nullopt;
}

// The most formulas a run keeps: they are held, with their statistics, until the end.
inline constexpr int kMostMinedTop = 100'000;
// The most candidates a run tries: made and judged a block at a time, they bound only the time.
inline constexpr long long kMostCandidates = 1'000'000'000'000;

struct MiningSettings {
    // How the candidates' calls are judged: the colour, the blue mode and the formula kind.
    CallRule rule;
    int leaves = 3;             // formulas of 1..leaves leaves
    long long count = 100'000;  // candidates; the whole space when it is no larger
    std::uint64_t seed = 1;     // for sampling
    int holdout = 300;          // the newest draws kept out of training
    int top = 50;               // formulas kept
    MiningRank rank = MiningRank::PValue;
    // Draw names leaves may use; empty: every name of the history's game (gameDrawNames).
    std::vector<std::string> names;

    bool operator==(const MiningSettings&) const = default;
};

struct MiningOptions {
    int threads = 0;      // threads at work, the calling thread included; 0: one per core
    ProgressFn progress;  // (candidates done, candidates)
    const CancelFlag* cancel = nullptr;
};

struct HoldoutStatistics {
    int calls = 0;  // judged hold-out calls (H, less any draw the formula fails on)
    int right = 0;
    int broad = 0;        // tail kills: calls naming four reds or two blues
    double accuracy = 0;  // right / calls, percent
    double pValue = 1;    // P(so many right or more) under chance
};

struct MinedFormulaResult {
    std::string formula;
    long long generatedAt = 0;  // position among the candidates of the text kept
    RunStatistics train;        // the back-test's statistics over the training window
    int trainCalls = 0;
    int trainRight = 0;
    double trainPValue = 1;
    int trainBroad = 0;  // tail kills: training calls naming four reds or two blues
    HoldoutStatistics holdout;
};

struct MiningSummary {
    double meanHoldoutAccuracy = 0;  // percent, over the kept formulas
    double chanceAccuracy = 0;       // percent
    int beatChance = 0;              // kept formulas right more often than chance on the hold-out
    double beatChanceExpected = 0;   // how many would by chance alone
    int significant = 0;             // hold-out q-value below 0.05
    std::string verdict;
};

// Thread-seconds spent in each part of the work.
struct MiningTimes {
    double generation = 0;
    double evaluation = 0;
    double duplicates = 0;
    double ranking = 0;
};

struct MiningResult {
    CallRule rule;            // as the settings
    bool exhaustive = false;  // every formula of the space was tried
    bool stopped = false;
    long long planned = 0;    // candidates to try
    long long generated = 0;  // candidates tried
    long long rejected = 0;   // failed on some training draw
    long long distinct = 0;   // distinct behaviours among the others
    long long merged = 0;     // duplicates of an earlier behaviour
    int holdout = 0;
    int trainDraws = 0;
    std::string trainedThrough;  // the issue of the newest training draw
    int shards = 0;              // merged from this many shards (see mining_shard.h); 0: one run
    std::vector<MinedFormulaResult> top;  // best first
    MiningSummary summary;
    MiningTimes times;
};

Result<MiningResult> mineFormulas(const DrawHistory& history, const MiningSettings& settings,
                                  const MiningOptions& options = {});

// The hold-out record of one formula: its calls from draws holdout .. 1 judged against the draws
// after them, under the rule. A draw on which the formula fails makes no call.
Result<HoldoutStatistics> holdoutStatistics(std::string_view formula, const DrawHistory& history,
                                            int holdout, CallRule rule);

// The summary and verdict of kept formulas. The chance accuracy is the rule's chance, or for
// tail kills the mean over the formulas judged of their hold-out calls' mean chance.
MiningSummary summarizeMining(const std::vector<MinedFormulaResult>& top, int holdout,
                              CallRule rule);

}  // namespace strikeout
