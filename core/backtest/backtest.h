#pragma once
// The back-test: one formula judged over the whole history, newest draw first. Each draw's call
// is judged against the draw that follows it (the judged-calls column of core/calls); the
// statistics are the accuracy and the longest and current runs of wrong and right calls, for
// the red call and the blue call.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calls/judged_calls.h"
#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/common/run_statistics.h"
#include "core/db/database.h"
#include "core/db/formula_table.h"
#include "core/formula/formula.h"
#include "core/history/draw_history.h"

namespace strikeout {

// What a formula's calls did after it was added to the library: the calls judged against the
// draws newer than `since`, the issue it was added at, and the right ones. No one chose the
// formula by looking at these calls.
struct ForwardRecord {
    std::string since;  // empty: unknown (no record)
    CallCounts red;
    CallCounts blue;

    bool known() const { return !since.empty(); }
    bool operator==(const ForwardRecord&) const = default;
};

struct BacktestResult {
    FormulaKind kind = FormulaKind::Number;  // how the calls were judged
    const Game* game = &kShuangseqiu;        // whose numbers were called and drawn
    std::string formula;  // after the mod rewrite: the text shown, stored and updated by
    RunStatistics red;
    RunStatistics blue;
    CallCounts redCalls;
    CallCounts blueCalls;
    std::string verifiedThrough;  // the newest issue of the history judged
    ForwardRecord forward{};
};

// How many draws of the history are newer than `since` (the newest ones, 0..k-1).
std::size_t drawsNewerThan(const DrawHistory& history, std::string_view since);

// Rewrites "%" to " mod ", then back-tests. Fails (with a message for the player) when the
// formula is rejected, or when the history holds no draw. A formula that reads k draws before
// (蓝[k]) makes no call on the oldest k draws: the accuracy is over the draws that make one.
// With `addedAt` (the issue the formula was added at) the result holds its forward record too.
// The calls are judged as the `kind` says (core/calls/call_rule.h).
Result<BacktestResult> backtestFormula(std::string_view formula, const DrawHistory& history,
                                       std::string_view addedAt = {},
                                       FormulaKind kind = FormulaKind::Number);

// The same statistics from values already worked out elsewhere: |formula| for every draw of
// the history, newest first (finite, not negative). No rewrite is applied to `formula`.
Result<BacktestResult> backtestValues(std::string formula, const std::vector<double>& values,
                                      const DrawHistory& history,
                                      FormulaKind kind = FormulaKind::Number);

// Writes all ten statistics and result.forward to the gs row whose 公式 equals result.formula
// under result.kind (one bound UPDATE); no row matches when the stored text differs.
Status writeStatistics(Database& db, const BacktestResult& result);
// The same for a result back-tested over `history` without its forward record: the record is
// worked out from the issue the stored formula was added at, set in `result` and stored with it.
Status writeStatistics(Database& db, BacktestResult& result, const DrawHistory& history);

// Library verification of many formulas on `threads` threads at work (0: one per core): the
// calling thread writes, and back-tests what no helper of the shared worker pool has taken when
// it waits; results in the order given. Writes the
// statistics of every accepted formula in one transaction, each with its forward record from the
// issue its stored row was added at. `progress` is called with (done, total)
// as results complete, from the calling thread; `cancel` may stop the work between formulas
// (nothing is written then).
struct VerifyAllOptions {
    int threads = 0;
    ProgressFn progress;
    const CancelFlag* cancel = nullptr;
    // Each formula's outcome, in order, on the calling thread, once its statistics are written.
    std::function<void(const std::string& formula, const Result<BacktestResult>& result)> onResult;
    // A text of each outcome (a report line, say), appended to `out` on the worker threads
    // beside the back-test so that the calling thread only writes. The texts of a run of
    // outcomes reach onText together, in order, on the calling thread, once those outcomes are
    // written (after their onResult).
    std::function<void(std::string& out, const std::string& formula,
                       const Result<BacktestResult>& result)>
        appendText;
    std::function<void(std::string& texts)> onText;
};
Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<LibraryFormula>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options = {});
// The same for number kills.
Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      const std::vector<std::string>& formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options = {});
Result<std::vector<Result<BacktestResult>>> verifyAll(Database& db,
                                                      std::initializer_list<std::string> formulas,
                                                      const DrawHistory& history,
                                                      const VerifyAllOptions& options = {});

// The statistics of `before` (judged through draw p of the history, p >= 1) brought forward
// over the draws newer than p: the formula is worked out on draws 0..p only. Exactly what a
// back-test over the whole history gives; fails as that would when the formula fails on one of
// those draws.
Result<BacktestResult> bringForward(const Program& program, const BacktestResult& before,
                                    const DrawHistory& history);

// One stored formula as verify-all verifies it when not asked for a full verification: its
// statistics (judged through the issue stored.verifiedThrough, which stands at index `p` of the
// history: IssueFinder finds it) brought forward over the newer draws, worked out straight from
// its text for one new draw, or back-tested in full when its state cannot be carried (or `p` is
// empty). Named stored.formula, with each "%" read as mod.
Result<BacktestResult> verifyStored(const BacktestResult& stored, const DrawHistory& history,
                                    std::optional<std::size_t> p);

// Library verification of the formulas stored in gs, in table order, a page at a time, so
// memory does not grow with the library. With `full` every formula is back-tested over the
// whole history; otherwise formulas already current are passed over, those verified through an
// older issue are brought forward over the new draws only, and the rest (never verified, or
// made stale by a change of an older draw) are back-tested in full. Written in one transaction;
// outcomes reach options.onResult.
struct LibraryVerifySummary {
    std::size_t verified = 0;  // outcomes reported (written or rejected)
    std::size_t rejected = 0;
    std::size_t broughtForward = 0;
    std::size_t current = 0;  // passed over, already current
};
Result<LibraryVerifySummary> verifyLibrary(Database& db, const DrawHistory& history, bool full,
                                           const VerifyAllOptions& options = {});

// After the draws changed: brings every stored formula up to date with the draws as they are
// now (verifyLibrary, not full). The line to show: "公式统计已更新：N 条" or the reason it failed.
struct LibraryRefresh {
    bool ok = false;
    std::size_t verified = 0;
    std::string line;
};
LibraryRefresh refreshLibrary(Database& db, const VerifyAllOptions& options = {});

// A change of the draws and the library brought up to date with it, in one transaction: both
// are stored or neither, so statistics never lag the draws they count. `write` makes the change
// (in a transaction of its own or not) and says whether it changed any draw; its error, a failed
// refresh or a failed commit rolls everything back and is the error returned.
Result<LibraryRefresh> changeDrawsWithLibrary(Database& db,
                                              const std::function<Result<bool>()>& write,
                                              const VerifyAllOptions& options = {});

}  // namespace strikeout
