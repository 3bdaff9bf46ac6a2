#pragma once
// A test oracle: the runs of right and wrong calls counted plainly, one flag at a time.

#include <algorithm>
#include <vector>

#include "core/common/run_statistics.h"

namespace strikeout::testing {

// The runs over wrong flags given oldest first.
inline RunStatistics plainRuns(const std::vector<bool>& wrongOldestFirst) {
    RunStatistics runs;
    for (const bool wrong : wrongOldestFirst) {
        runs.currentWrong = wrong ? runs.currentWrong + 1 : 0;
        runs.currentRight = wrong ? 0 : runs.currentRight + 1;
        runs.longestWrong = std::max(runs.longestWrong, runs.currentWrong);
        runs.longestRight = std::max(runs.longestRight, runs.currentRight);
    }
    return runs;
}

}  // namespace strikeout::testing
