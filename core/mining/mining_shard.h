#pragma once
// A mining run split into shards that any machine computes alone, and the merge of the shards
// into exactly the result one run gives: the same top list in the same order with the same
// texts, the same hold-out records and verdict.
//
// Shard K of N mines the candidates [from, to) of the run, a contiguous range of generation
// positions, and keeps every behaviour it sees whose outcome ranks among its best N (the top
// count) by outcome alone: its own best N, then those ranking alike with the N-th, each with the
// shortest text it generated for the behaviour (the first generated among equals) and where
// the behaviour first came. Why that is enough, where a behaviour B is in one run's top list:
// - Fewer than N behaviours rank above B in the run, so fewer than N in any shard have a better
//   outcome than B (those rank above B in the run too). Every shard that generates B therefore
//   keeps B, with B's shortest text of that shard: the merge sees B's shortest text of the
//   whole run, and where B first came (the smallest of the shards' first positions).
// - A behaviour the merge sees with a later first position than the run gave it (the shard
//   where it first came did not keep it) ranks no higher than in the run, and it ranks below
//   the run's N-th there, so it cannot take a place of the run's top list.
// Hence the merge's best N, ranked as one run ranks (outcome, then first generated), is one
// run's top list. The distinct behaviours of the run are the union of the shards'; the merge
// gives the sum of the shards' counts, an upper bound (and the merged count a lower bound),
// exact with one shard.
//
// The shard names the history it was trained on (its game, the number of draws, the newest
// issue, a digest of every value a formula of the game can read), so that shards of different
// databases are not merged. Shards are plain structs; the merge is a pure function of them and the
// history.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/common/result.h"
#include "core/history/draw_history.h"
#include "core/mining/candidate_evaluator.h"
#include "core/mining/formula_mining.h"

namespace strikeout {

// One behaviour a shard kept.
struct ShardFormula {
    std::string formula;          // the shortest text the shard generated for it
    long long generatedAt = 0;    // where that text was generated, among the run's candidates
    long long first = 0;          // where the shard first generated the behaviour
    std::uint64_t behaviour = 0;  // the hash of its calls on the training draws
    // The training record: calls judged, wrong and broad, and the statistics. The p-value is
    // worked out again from the counts where the ranking needs it.
    CandidateOutcome outcome;

    bool operator==(const ShardFormula&) const = default;
};

// The history a shard was trained on.
struct ShardHistory {
    const Game* game = &kShuangseqiu;  // whose draws they are
    int draws = 0;
    std::string newestIssue;
    std::string digest;  // 16 hexadecimal digits

    bool operator==(const ShardHistory&) const = default;
};

struct MiningShard {
    MiningSettings settings;
    int part = 1;        // K, 1..parts
    int parts = 1;       // N
    long long from = 0;  // the candidates [from, to) of the run
    long long to = 0;
    long long planned = 0;  // the run's candidates
    bool exhaustive = false;
    long long generated = 0;
    long long rejected = 0;
    long long distinct = 0;  // within the shard
    long long merged = 0;    // within the shard
    int trainDraws = 0;
    std::string trainedThrough;
    ShardHistory history;
    std::vector<ShardFormula> kept;  // best first

    bool operator==(const MiningShard&) const = default;
};

// The most shards a run is split into.
inline constexpr int kMostShards = 1'000'000;

// The candidates [from, to) of shard `part` (1..parts) of a run of `planned` candidates.
std::pair<long long, long long> shardRange(long long planned, int part, int parts);

// The game, the number of draws, the newest issue and a digest of `history`.
ShardHistory shardHistoryOf(const DrawHistory& history);

// Mines shard `part` of `parts` of the run `settings` describe.
Result<MiningShard> mineShard(const DrawHistory& history, const MiningSettings& settings, int part,
                              int parts, const MiningOptions& options = {});

// Merges shards, given in any order, into one run's result, hold-out included (worked out on
// `history`). names[i] is how messages call shards[i] (its file). Refused with a message: no
// shard, a shard of another game than `history`'s, a shard given twice, a shard missing, a shard
// of other settings, of another number of shards or of another history (than each other's or
// `history`), and a shard whose counts or
// kept formulas the draws do not bear out (see shard_check.h).
Result<MiningResult> mergeShards(const DrawHistory& history, const std::vector<MiningShard>& shards,
                                 const std::vector<std::string>& names);

}  // namespace strikeout
