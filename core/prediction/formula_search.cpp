#include "core/prediction/formula_search.h"

#include <algorithm>
#include <limits>

#include "core/common/worker_pool.h"
#include "core/db/formula_table.h"
#include "core/formula/formula.h"
#include "core/prediction/leading_number.h"

namespace strikeout {
namespace {

// The candidates of a search, read in one pass. The formulas' texts (after the mod rewrite)
// share one buffer, so reading allocates nothing per row.
class Candidates {
public:
    struct Row {
        std::size_t begin = 0;
        std::size_t size = 0;
        double accuracy = 0;
        int longestRight = 0;
        int longestWrong = 0;
    };

    void add(const CandidateRow& row) {
        const std::size_t begin = texts_.size();
        if (row.formula.find('%') == std::string_view::npos) {
            texts_.append(row.formula);  // what the mod rewrite would give
        } else {
            texts_ += modRewrite(row.formula);
        }
        rows_.push_back(
            {begin, texts_.size() - begin, row.accuracy, row.longestRight, row.longestWrong});
    }

    std::size_t size() const { return rows_.size(); }
    const Row& operator[](std::size_t i) const { return rows_[i]; }
    std::string_view formula(std::size_t i) const {
        return std::string_view(texts_).substr(rows_[i].begin, rows_[i].size);
    }

private:
    std::string texts_;
    std::vector<Row> rows_;
};

// Candidates checked ahead at a time: small enough that a stop is seen within a millisecond or
// so; the pool's threads share a block in pieces.
constexpr std::size_t kBlockSize = 512;
constexpr std::size_t kPieceSize = 64;
constexpr int kRejected = -1;

// A count this large already asks for more draws than any history holds.
constexpr long long kLargestCount = std::numeric_limits<int>::max();

// A database that fails part-way gives the candidates read before the failure.
Candidates readCandidates(Database& db, const SearchCriteria& criteria) {
    Candidates candidates;
    const auto filter = candidateFilter(criteria);
    if (!filter) {
        return candidates;
    }
    CandidateCursor cursor(db, *filter);
    for (auto more = cursor.next(); more && *more; more = cursor.next()) {
        candidates.add(cursor.row());
    }
    return candidates;
}

// Judges each call from draw first+k (k >= 1) against the draw that follows it, first+k-1, and
// returns the length of the newest run of the wanted kind.
class RecentRun {
public:
    RecentRun(const DrawHistory& history, const SearchSettings& settings)
        : history_(history),
          ball_(settings.criteria.ball),
          mode_(settings.blueMode),
          wantRight_(settings.runKind == RunKind::Right) {}

    int length(const std::vector<double>& values, std::size_t first) const {
        int run = 0;
        for (std::size_t k = 1; k < values.size(); ++k) {
            if (isRight(values[k], first + k - 1) != wantRight_) {
                break;
            }
            ++run;
        }
        return run;
    }

private:
    bool isRight(double value, std::size_t following) const {
        const std::int64_t whole = wholePartWithAllowance(value);
        if (ball_ == Ball::Red) {
            return !redCallIsWrong(redFold(whole), history_.reds(following));
        }
        return blueCallIsRight(mode_, blueFold(whole), history_.blue(following));
    }

    const DrawHistory& history_;
    Ball ball_;
    std::optional<BlueMode> mode_;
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
        return {kTooFewDrawsText, kSearchDoneText};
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
    const Candidates candidates = readCandidates(db, settings.criteria);
    outcome.candidates = static_cast<long long>(candidates.size());
    if (events.checkingStarted) {
        events.checkingStarted(outcome.candidates);
    }

    const long long depth = lookBackDepth(settings.criteria.ball, settings.count);
    const auto first = history.indexAtOrBefore(settings.issue);
    const long long available = first ? static_cast<long long>(history.size() - *first) : 0;
    const RecentRun recentRun(history, settings);
    const bool runsAsCorrect = settings.runKind == RunKind::Right;

    // The recent run of a candidate, or kRejected when the engine refuses its formula.
    std::vector<int> runs(candidates.size(), kRejected);
    auto check = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const auto program = compileFormula(candidates.formula(i));
            if (!program) {
                continue;
            }
            // The oldest draws make no call for a formula that reads draws before them.
            const std::size_t withValue = drawsWithValue(**program, history);
            const std::size_t count =
                *first < withValue ? std::min(static_cast<std::size_t>(depth), withValue - *first)
                                   : 0;
            const auto values = evaluateFormula(**program, history, *first, count);
            if (values) {
                runs[i] = recentRun.length(*values, *first);
            }
        }
    };
    WorkerPool& pool = WorkerPool::shared();

    long long checked = 0;
    for (std::size_t block = 0; block < candidates.size(); block += kBlockSize) {
        if (stop.isCancelled()) {
            outcome.end = SearchEnd::Stopped;
            break;
        }
        if (available < depth) {
            outcome.end = SearchEnd::TooFewDraws;
            break;
        }
        // A block is checked ahead on the worker pool; its candidates are then reported one by
        // one, and a stop before any of them hides it and all after it.
        const std::size_t end = std::min(candidates.size(), block + kBlockSize);
        pool.parallelFor((end - block + kPieceSize - 1) / kPieceSize, [&](std::size_t piece) {
            const std::size_t from = block + piece * kPieceSize;
            check(from, std::min(end, from + kPieceSize));
        });
        for (std::size_t i = block; i < end; ++i) {
            if (i > block && stop.isCancelled()) {
                outcome.end = SearchEnd::Stopped;
                return outcome;
            }
            const Candidates::Row& candidate = candidates[i];
            const int run = runs[i];
            if (run != kRejected && run >= settings.count) {
                ++outcome.passes;
                SearchPass pass{std::string(candidates.formula(i)),
                                {candidate.accuracy, candidate.longestWrong, candidate.longestRight,
                                 runsAsCorrect ? 0 : run, runsAsCorrect ? run : 0}};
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
