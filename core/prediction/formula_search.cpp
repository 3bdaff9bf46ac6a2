#include "core/prediction/formula_search.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>

#include "core/calls/call_rule.h"
#include "core/calls/judged_calls.h"
#include "core/common/worker_pool.h"
#include "core/db/formula_table.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/typed_formula.h"
#include "core/prediction/leading_number.h"

namespace strikeout {
namespace {

// Candidates checked ahead at a time: small enough that a stop is seen within a millisecond or
// so. A block is checked on the worker pool in pieces while the next ones are read.
constexpr std::size_t kCandidateBlockSize = 512;
constexpr std::size_t kPieceSize = 128;
constexpr int kRejected = -1;

// A count this large already asks for more draws than any history holds.
constexpr long long kLargestCount = std::numeric_limits<int>::max();

// A block of candidates, read in one pass. The formulas' texts (after the mod rewrite) share
// one buffer, so reading allocates nothing per row.
class CandidateBlock {
public:
    struct Row {
        std::size_t begin = 0;
        std::size_t size = 0;
        double accuracy = 0;
        int longestRight = 0;
        int longestWrong = 0;
        bool forwardKnown = false;
        int forwardJudged = 0;
        int forwardRight = 0;
        int forwardBroad = 0;
    };

    void add(const CandidateRow& row) {
        const std::size_t begin = texts_.size();
        appendTypedFormula(texts_, row.formula);
        rows_.push_back({begin, texts_.size() - begin, row.accuracy, row.longestRight,
                         row.longestWrong, row.forwardKnown, row.forwardJudged, row.forwardRight,
                         row.forwardBroad});
    }

    std::size_t size() const { return rows_.size(); }
    const Row& operator[](std::size_t i) const { return rows_[i]; }
    std::string_view formula(std::size_t i) const {
        return std::string_view(texts_).substr(rows_[i].begin, rows_[i].size);
    }

    // The recent run of each candidate once checked, or kRejected when the engine refuses its
    // formula; each piece writes its own part.
    std::vector<int> runs;

private:
    std::string texts_;
    std::vector<Row> rows_;

public:
    // The pieces being checked on the pool. Last, so that it is destroyed first: the pieces
    // then end before what they read does.
    std::optional<BlockRun> check;
};

// The newest run of the wanted kind among the calls of values[k], k >= 1, each the value of
// draw first + k (values[0], of draw first itself, is the call for the draw after it).
class RecentRun {
public:
    RecentRun(const DrawHistory& history, const SearchSettings& settings)
        : history_(history),
          rule_(settings.rule(history.game())),
          wantRight_(settings.runKind == RunKind::Right) {}

    // noCall (null: none) marks the draws that make no call, as values.
    int length(const double* values, std::size_t count, std::size_t first,
               const std::uint8_t* noCall) const {
        return static_cast<int>(
            recentRun(rule_, values, history_, first, count, wantRight_, noCall));
    }

private:
    const DrawHistory& history_;
    std::optional<CallRule> rule_;
    bool wantRight_;
};

}  // namespace

long long searchCount(std::string_view text) {
    return std::clamp<long long>(leadingInteger(text), 0, kLargestCount);
}

long long lookBackDepth(Ball ball, long long count) {
    return count + (ball == Ball::Red ? 5 : 10);
}

std::vector<std::string_view> searchMessages(SearchEnd end) {
    if (end == SearchEnd::TooFewDraws) {
        return {kTooFewDrawsText};
    }
    return {kSearchDoneText};
}

SearchOutcome runFormulaSearch(Database& db, const DrawHistory& history,
                               const SearchSettings& settings, const CancelFlag& stop,
                               const SearchEvents& events) {
    SearchOutcome outcome;
    if (events.readingStarted) {
        events.readingStarted();
    }
    const long long depth = lookBackDepth(settings.ball, settings.count);
    const auto first = history.indexAtOrBefore(settings.issue);
    const long long available = first ? static_cast<long long>(history.size() - *first) : 0;
    const bool enoughDraws = available >= depth;
    const RecentRun recentRun(history, settings);
    const bool runsAsCorrect = settings.runKind == RunKind::Right;

    auto check = [&](CandidateBlock& block, std::size_t begin, std::size_t end) {
        std::vector<double> values(static_cast<std::size_t>(depth));
        std::vector<std::uint8_t> noCall;
        for (std::size_t i = begin; i < end; ++i) {
            const auto program = compileFormula(block.formula(i));
            if (!program) {
                continue;
            }
            // The oldest draws make no call for a formula that reads draws before them.
            const std::size_t withValue = (*program)->drawsWithValue(history);
            const std::size_t count =
                *first < withValue ? std::min(static_cast<std::size_t>(depth), withValue - *first)
                                   : 0;
            if ((*program)->runInto(history, *first, count, values.data())) {
                // A draw without the drawn order the formula reads makes no call.
                const bool someNoCall = (*program)->noCallDraws(history, *first, count, noCall);
                block.runs[i] = recentRun.length(values.data(), count, *first,
                                                 someNoCall ? noCall.data() : nullptr);
            }
        }
    };

    // Phase 1 reads the candidates a block at a time; each full block is handed to the worker
    // pool to be checked (when there are draws enough to check it) while the next is read. A
    // database that fails part-way gives the candidates read before the failure.
    WorkerPool& pool = WorkerPool::shared();
    std::deque<CandidateBlock> blocks;  // never moved once read: the pieces refer to them
    auto submit = [&](CandidateBlock& block) {
        block.runs.assign(block.size(), kRejected);
        if (!enoughDraws) {
            return;
        }
        // Every pool thread takes pieces while this one reads on; it helps when it waits.
        block.check.emplace(pool.start((block.size() + kPieceSize - 1) / kPieceSize,
                                       [&check, &block](std::size_t piece) {
                                           const std::size_t from = piece * kPieceSize;
                                           check(block, from,
                                                 std::min(block.size(), from + kPieceSize));
                                       },
                                       pool.size() + 1));
    };
    const auto rule = settings.rule();
    if (settings.criteria &&
        (!rule || (kindFitsMode(*rule) && (!rule->byClass() || judgesBlueClass(history.game()))))) {
        CandidateCursor cursor(db, settings.ball == Ball::Blue, *settings.criteria);
        for (auto more = cursor.next(); more && *more; more = cursor.next()) {
            if (blocks.empty() || blocks.back().size() == kCandidateBlockSize) {
                if (!blocks.empty()) {
                    submit(blocks.back());
                }
                blocks.emplace_back();
            }
            blocks.back().add(cursor.row());
            ++outcome.candidates;
        }
        if (!blocks.empty()) {
            submit(blocks.back());
        }
    }
    if (events.checkingStarted) {
        events.checkingStarted(outcome.candidates);
    }

    // Phase 2 reports each block's candidates one by one once it is checked; a stop before any
    // of them hides it and all after it.
    long long checked = 0;
    for (CandidateBlock& block : blocks) {
        if (stop.isCancelled()) {
            outcome.end = SearchEnd::Stopped;
            break;
        }
        if (!enoughDraws) {
            outcome.end = SearchEnd::TooFewDraws;
            break;
        }
        block.check->finish();
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (i > 0 && stop.isCancelled()) {
                outcome.end = SearchEnd::Stopped;
                return outcome;
            }
            const CandidateBlock::Row& candidate = block[i];
            const int run = block.runs[i];
            if (run != kRejected && run >= settings.count) {
                ++outcome.passes;
                SearchPass pass{std::string(block.formula(i)),
                                {candidate.accuracy, candidate.longestWrong, candidate.longestRight,
                                 runsAsCorrect ? 0 : run, runsAsCorrect ? run : 0}};
                if (candidate.forwardKnown) {
                    pass.forward = CallCounts{candidate.forwardJudged, candidate.forwardRight,
                                              candidate.forwardBroad};
                }
                pass.kind = settings.kind();
                if (events.passed) {
                    events.passed(pass, outcome.passes);
                }
            }
            ++checked;
            if (events.progress) {
                events.progress(checked, outcome.candidates);
            }
        }
    }
    return outcome;
}

}  // namespace strikeout
