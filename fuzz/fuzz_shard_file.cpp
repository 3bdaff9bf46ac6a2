// The shard reader on any bytes: a shard it accepts has every count in range and totals that add
// up, and written back it reads as the same shard, written the same way.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/mining/formula_space.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"

namespace {

// Aborts with a named rule, so a crash report shows which check an accepted shard broke.
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "accepted shard breaks: %s\n", what);
        std::abort();
    }
}

void checkRanges(const strikeout::MiningShard& shard) {
    using namespace strikeout;
    const MiningSettings& s = shard.settings;
    require(1 <= shard.part && shard.part <= shard.parts && shard.parts <= kMostShards, "part");
    require(0 <= shard.from && shard.from <= shard.to && shard.to <= shard.planned &&
                1 <= shard.planned && shard.planned <= kMostCandidates,
            "range");
    // Each candidate position in [from, to) yields at most one formula: from 100 and to 250 allow
    // at most 150 generated.
    require(0 <= shard.generated && shard.generated <= shard.to - shard.from, "generated");
    // Every generated formula lands in exactly one of rejected, distinct or merged, so the three
    // must sum to generated.
    require(shard.rejected >= 0 && shard.distinct >= 0 && shard.merged >= 0 &&
                shard.rejected + shard.distinct + shard.merged == shard.generated,
            "totals");
    require(1 <= s.leaves && s.leaves <= kMaxLeaves && 1 <= s.count && s.count <= kMostCandidates &&
                1 <= s.top && s.top <= kMostMinedTop && 1 <= s.holdout,
            "settings");
    // The history is the training draws plus the holdout draws: 1000 training draws with a holdout
    // of 200 need 1200 draws.
    require(shard.trainDraws >= 2 && shard.history.draws == shard.trainDraws + s.holdout, "draws");
    const auto kept = static_cast<long long>(shard.kept.size());
    // At most the distinct formulas are kept, and at least top of them when that many exist: top
    // 50 with 30 distinct requires all 30 kept.
    require(kept <= shard.distinct && kept >= std::min<long long>(s.top, shard.distinct),
            "kept count");
    std::set<std::uint64_t> behaviours;
    for (const ShardFormula& k : shard.kept) {
        const CandidateOutcome& o = k.outcome;
        const RunStatistics& t = o.statistics;
        // A kept formula's first position comes no later than its generatedAt position, and both
        // lie in the shard's half-open range.
        require(shard.from <= k.first && k.first <= k.generatedAt && k.generatedAt < shard.to,
                "positions");
        require(0 <= o.wrong && o.wrong <= o.judged && o.judged < shard.trainDraws &&
                    0 <= o.broad && o.broad <= o.judged,
                "calls");
        require(t.accuracy >= 0 && t.accuracy <= 100, "accuracy");
        // A current run never exceeds the longest run of its kind, and a longest right run never
        // exceeds the right calls, judged minus wrong.
        require(0 <= t.currentWrong && t.currentWrong <= t.longestWrong &&
                    t.longestWrong <= o.wrong && 0 <= t.currentRight &&
                    t.currentRight <= t.longestRight && t.longestRight <= o.judged - o.wrong,
                "runs");
        // No two kept formulas may share a behaviour value.
        require(behaviours.insert(k.behaviour).second, "behaviour twice");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace strikeout;
    const auto shard = parseShard(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!shard) {
        require(!shard.error().empty(), "a refusal without a reason");
        return 0;
    }
    checkRanges(*shard);
    // Reading the written text back must give an equal shard, and writing that shard again must
    // give the same bytes.
    const std::string written = shardJson(*shard);
    const auto again = parseShard(written);
    require(again.ok(), "written shard refused");
    require(*again == *shard, "written shard reads back as another");
    require(shardJson(*again) == written, "written twice differently");
    return 0;
}
