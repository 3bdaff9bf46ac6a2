#pragma once
// The fast forms of judging: whole columns of calls judged with byte compares into bit sets
// (one bit a judged call, set when it is wrong), and the runs and accuracy counted from those
// bits. JudgedCalls (judged_calls.h) is how the rest of the program reaches them.

#include <cstddef>
#include <cstdint>

#include "core/calls/call_rule.h"
#include "core/common/run_statistics.h"

namespace strikeout {

// wrong[j] = 1 when the call of draw j + 1 hits the draw j that follows it, for j < m.
// following[k] is ball k (红1..红6, 蓝) of draws 0..m-1; calls are those of draws 1..m.
void judgeRedCalls(const std::uint8_t* calls, const std::uint8_t* const following[6], std::size_t m,
                   std::uint64_t* wrongBits);
void judgeBlueCalls(const std::uint8_t* calls, const std::uint8_t* following, std::size_t m,
                    std::uint64_t* wrongBits);
// The same against `drawn` columns of following balls (a game's front or back numbers, 1..6):
// wrong when the call is any of them.
void judgeCallsAmong(const std::uint8_t* calls, const std::uint8_t* const* following, int drawn,
                     std::size_t m, std::uint64_t* wrongBits);
// The same for blue numbers judged by their class (mode Parity or Size): wrong when the call
// and the following blue are of one class.
void judgeBlueClassCalls(BlueMode mode, const std::uint8_t* calls, const std::uint8_t* following,
                         std::size_t m, std::uint64_t* wrongBits);

// bits[j] = 1 when the tail call calls[j] (0..9) names the larger number of balls of the
// colour in the game (isBroadTail), for j < m.
void markBroadTails(Ball ball, const std::uint8_t* calls, std::size_t m, std::uint64_t* bits,
                    const Game& game = kShuangseqiu);

// Flips the first m bits (the rest of the last word stays clear): a kill's wrong calls become a
// pick's right ones.
void flipBits(std::uint64_t* bits, std::size_t m);

// The runs of wrong (bit set) and right calls over m judged calls, newest first, and the
// accuracy over `drawsRead` draws; `wholeAccuracy` cuts the wrong percentage to a whole
// number (blue) instead of keeping two decimals (red). The number of wrong calls goes to
// `wrongCalls` when given.
RunStatistics runStatistics(const std::uint64_t* wrongBits, std::size_t m, std::size_t drawsRead,
                            bool wholeAccuracy, std::size_t* wrongCalls = nullptr);

// The accuracy of `wrong` wrong calls over `drawsRead` draws: 100 minus the wrong percentage
// rounded to two decimals (a half up), or cut to a whole number when `wholeAccuracy`.
double accuracyOf(std::size_t wrong, std::size_t drawsRead, bool wholeAccuracy);

// The runs once one more call is judged, newer than every call judged in `runs` so far
// (`judgedBefore` of them): it lengthens the current run or begins a new one.
void extendRuns(RunStatistics& runs, int judgedBefore, bool wrong);

}  // namespace strikeout
