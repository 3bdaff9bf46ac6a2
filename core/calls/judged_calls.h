#pragma once
// The judged-calls column: the calls of a formula over consecutive draws, judged against the
// draws that follow them, with the counts, runs and recent run that come of them.
//
// A column of calls covers draws first .. first + count - 1 of the history, newest first:
// calls[k] is the call made from draw first + k. Every call but the newest one (made from draw
// first, for a draw the column does not hold) is judged: call k against draw first + k - 1.
// Judged call i (bit i of the column) is therefore the call made from draw first + i + 1, and
// bit 0 is the newest judged call.
//
// Today every draw of a column makes a call (a formula that reads k draws back simply starts
// its column k draws later). A draw that makes no call in the middle of a column (a formula
// reading the drawn order, on a draw that lacks it) would be a second bit column beside the
// wrong bits, "no call": the judge clears the wrong bit there, the counts leave those draws
// out, and the runs are measured over the calls made (the no-call positions squeezed out of
// the bits before the run statistics, so a run is neither broken nor lengthened by them).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/calls/call_rule.h"
#include "core/common/run_statistics.h"
#include "core/history/draw_history.h"

namespace strikeout {

// The calls judged and the right ones among them, for one colour: with the runs, what bringing
// the statistics forward over new draws needs.
struct CallCounts {
    int judged = 0;
    int right = 0;

    // One more call judged.
    void add(bool wrong) {
        ++judged;
        right += wrong ? 0 : 1;
    }

    bool operator==(const CallCounts&) const = default;
};

// The percentage of right calls, exactly (not rounded as the stored accuracy is); 0 without calls.
inline double exactAccuracy(const CallCounts& calls) {
    return calls.judged > 0 ? 100.0 * calls.right / calls.judged : 0;
}

// One more call judged, newer than every call counted so far: the counts and the runs go on.
void addJudgedCall(RunStatistics& runs, CallCounts& counts, bool wrong);

class JudgedCalls {
public:
    // Judges the column calls[0 .. count) of draws first .. first + count - 1 (see above):
    // count - 1 calls when count >= 1. The numbers are those of calledNumber (1..33, 1..16).
    void judge(const CallRule& rule, const std::uint8_t* calls, const DrawHistory& history,
               std::size_t first, std::size_t count);

    // The calls judged.
    std::size_t size() const { return size_; }
    // Judged call i (0: the newest) was wrong.
    bool wrong(std::size_t i) const { return ((bits_[i / 64] >> (i % 64)) & 1U) != 0; }
    // Bit i set: judged call i was wrong; the bits past size() are clear.
    const std::uint64_t* wrongBits() const { return bits_.data(); }

    // Wrong calls among the newest `newest` judged ones (all of them by default).
    std::size_t wrongCount(std::size_t newest) const;
    std::size_t wrongCount() const { return wrongCount(size_); }
    // Judged and right calls among the newest `newest` judged ones.
    CallCounts counts(std::size_t newest) const;

    // The accuracy over `drawsRead` draws and the longest and current runs; the number of
    // wrong calls goes to `wrongCalls` when given.
    RunStatistics statistics(std::size_t drawsRead, bool wholeAccuracy,
                             std::size_t* wrongCalls = nullptr) const;

private:
    std::vector<std::uint64_t> bits_;
    std::size_t size_ = 0;
};

// The newest run of right (wantRight) or wrong calls in a column of calls (as for
// JudgedCalls::judge; at most count - 1 calls judged), one call at a time from the newest: its
// length, 0 when the newest judged call is of the other kind. With no rule every call is wrong.
std::size_t recentRun(const std::optional<CallRule>& rule, const std::uint8_t* calls,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight);
// The same for a column of formula values (|formula|), each read as calledNumber.
std::size_t recentRun(const std::optional<CallRule>& rule, const double* values,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight);

}  // namespace strikeout
