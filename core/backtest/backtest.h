#pragma once
// The back-test: one formula judged over the whole history, newest draw first. Each draw's call
// is judged against the draw that follows it; the statistics are the accuracy and the longest
// and current runs of wrong and right calls, for the red call and the blue call.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/formula/draw_history.h"

namespace strikeout {

struct RunStatistics {
    double accuracy = 0;  // red: two decimals (81.25); blue: a whole number (94)
    int longestWrong = 0;
    int longestRight = 0;
    int currentWrong = 0;
    int currentRight = 0;

    bool operator==(const RunStatistics&) const = default;
};

struct BacktestResult {
    std::string formula;  // after the mod rewrite: the text shown, stored and updated by
    RunStatistics red;
    RunStatistics blue;
};

// Rewrites "%" to " mod ", then back-tests. Fails (with a message for the player) when the
// formula is rejected, or when the history holds no draw. A formula that reads k draws before
// (蓝[k]) makes no call on the oldest k draws: the accuracy is over the draws that make one.
Result<BacktestResult> backtestFormula(std::string_view formula, const DrawHistory& history);

// The same statistics from values already worked out elsewhere: |formula| for every draw of
// the history, newest first (finite, not negative). No rewrite is applied to `formula`.
Result<BacktestResult> backtestValues(std::string formula, const std::vector<double>& values,
                                      const DrawHistory& history);

// Writes all ten statistics to the gs row whose 公式 equals result.formula (one bound UPDATE);
// no row matches when the stored text differs.
Status writeStatistics(Database& db, const BacktestResult& result);

// Library verification of many formulas on `threads` threads (0: one per core), results in the
// order given; writes the statistics of every accepted formula in one transaction. `progress`
// is called with (done, total) as results complete, from the calling thread; `cancel` may stop
// the work between formulas (nothing is written then).
struct VerifyAllOptions {
    int threads = 0;
    ProgressFn progress;
    const CancelFlag* cancel = nullptr;
};
Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<std::string>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options = {});

}  // namespace strikeout
