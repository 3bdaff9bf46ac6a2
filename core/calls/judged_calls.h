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
// A draw may make no call (a formula reading the drawn order, on a draw that lacks it: see
// noCallDraws in core/formula/formula.h). Such a draw is left out of the record: its call is
// not judged, it counts in no denominator, and a run passes over it (neither broken nor
// lengthened). Judged call i is then the i-th newest call made and judged. The column is
// judged as one without such draws, and those calls are then squeezed out of the bits.

#include <array>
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
    // Of the judged calls, the class kills whose class names the larger number of balls (a tail
    // kill's four reds, two blues: isBroadCall); their chance of being right is smaller. 0 for
    // other kinds.
    int broad = 0;

    // One more call judged.
    void add(bool wrong, bool broadTail = false) {
        ++judged;
        right += wrong ? 0 : 1;
        broad += broadTail ? 1 : 0;
    }

    bool operator==(const CallCounts&) const = default;
};

// The percentage of right calls, exactly (not rounded as the stored accuracy is); 0 without calls.
inline double exactAccuracy(const CallCounts& calls) {
    return calls.judged > 0 ? 100.0 * calls.right / calls.judged : 0;
}

// One more call judged, newer than every call counted so far: the counts and the runs go on.
void addJudgedCall(RunStatistics& runs, CallCounts& counts, bool wrong, bool broadTail = false);

class JudgedCalls {
public:
    // Judges the column calls[0 .. count) of draws first .. first + count - 1 (see above):
    // count - 1 calls when count >= 1 and every draw makes a call. The numbers are those of
    // callOf (1..33 or 1..16; a tail kill's 0..9). noCall (null: none) marks the draws that make no
    // call, noCall[k] for draw first + k: their calls are left out.
    void judge(const CallRule& rule, const std::uint8_t* calls, const DrawHistory& history,
               std::size_t first, std::size_t count, const std::uint8_t* noCall = nullptr);

    // The calls judged.
    std::size_t size() const { return size_; }
    // The draws of the column that make a call (the judged ones, and the newest when it makes
    // one): the accuracy's denominator.
    std::size_t drawsWithCall() const { return drawsWithCall_; }
    // Judged call i (0: the newest) was wrong.
    bool wrong(std::size_t i) const { return ((bits_[i / 64] >> (i % 64)) & 1U) != 0; }
    // Bit i set: judged call i was wrong; the bits past size() are clear.
    const std::uint64_t* wrongBits() const { return bits_.data(); }

    // Wrong calls among the newest `newest` judged ones (all of them by default).
    std::size_t wrongCount(std::size_t newest) const;
    std::size_t wrongCount() const { return wrongCount(size_); }
    // Judged, right and broad calls among those judged against the newest `newestDraws` draws
    // of the column (draws first .. first + newestDraws - 1): the forward record.
    CallCounts counts(std::size_t newestDraws) const;

    // The accuracy over the draws that make a call (drawsWithCall) and the longest and current
    // runs; the number of wrong calls goes to `wrongCalls` when given. All 0 when no draw of the
    // column makes a call.
    RunStatistics statistics(bool wholeAccuracy, std::size_t* wrongCalls = nullptr) const;

private:
    void squeeze(std::vector<std::uint64_t>& bits);
    // The classes of the drawn balls of the rule's colour, draws first .. first + size_ - 1,
    // into classBytes_ (a residue or block kill).
    void ballClasses(const CallRule& rule, const DrawHistory& history, std::size_t first);

    std::vector<std::uint64_t> bits_;
    std::vector<std::uint64_t> broadBits_;  // class kills only: bit i set when call i is broad
    std::array<std::vector<std::uint8_t>, kBallPlaces> classBytes_;  // working space
    std::size_t size_ = 0;
    std::size_t drawsWithCall_ = 0;
    // The positions k (call of draw first + k + 1, against draw first + k) left out because
    // their draw makes no call, ascending; empty when every draw calls.
    std::vector<std::uint32_t> skipped_;
    std::vector<std::uint64_t> squeezed_;  // working space of the squeeze
};

// The newest run of right (wantRight) or wrong calls in a column of calls (as for
// JudgedCalls::judge; at most count - 1 calls judged), one call at a time from the newest: its
// length, 0 when the newest judged call is of the other kind. With no rule every call is wrong.
// The draws that make no call (noCall, as for judge) are passed over.
std::size_t recentRun(const std::optional<CallRule>& rule, const std::uint8_t* calls,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight, const std::uint8_t* noCall = nullptr);
// The same for a column of formula values (|formula|), each read as callOf.
std::size_t recentRun(const std::optional<CallRule>& rule, const double* values,
                      const DrawHistory& history, std::size_t first, std::size_t count,
                      bool wantRight, const std::uint8_t* noCall = nullptr);

}  // namespace strikeout
