#pragma once
// Whether a shard's figures hold on the draws at hand. A shard file is only text: before it is
// merged, its counts are checked against the run its settings describe and every formula it
// kept is worked out again on the training draws — the candidate at its position, its record,
// its calls and where they first came — so that an edited or forged shard is refused rather
// than merged.

#include <string>

#include "core/history/draw_history.h"
#include "core/mining/mining_shard.h"

namespace strikeout {

// Why `shard` does not hold on `history` (the draws it names, with settings a run accepts);
// empty when it holds. The message names the shard by `name` and the formula that disagrees.
// Blocking: two back-tests over the training draws per kept formula.
std::string shardDisagreement(const DrawHistory& history, const MiningShard& shard,
                              const std::string& name);

}  // namespace strikeout
