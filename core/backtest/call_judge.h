#pragma once
// Judging a formula's calls over the whole history and the statistics that come of it.

#include <cstddef>
#include <cstdint>

#include "core/backtest/backtest.h"
#include "core/formula/draw_history.h"

namespace strikeout {

// wrong[j] = 1 when the call of draw j + 1 hits the draw j that follows it, for j < m.
// following[k] is ball k (红1..红6, 蓝) of draws 0..m-1; calls are those of draws 1..m.
void judgeRedCalls(const std::uint8_t* calls, const std::uint8_t* const following[6], std::size_t m,
                   std::uint64_t* wrongBits);
void judgeBlueCalls(const std::uint8_t* calls, const std::uint8_t* following, std::size_t m,
                    std::uint64_t* wrongBits);

// The runs of wrong (bit set) and right calls over m judged calls, newest first, and the
// accuracy over `drawsRead` draws; `wholeAccuracy` cuts the wrong percentage to a whole
// number (blue) instead of keeping two decimals (red).
RunStatistics runStatistics(const std::uint64_t* wrongBits, std::size_t m, std::size_t drawsRead,
                            bool wholeAccuracy);

// The accuracy of `wrong` wrong calls over `drawsRead` draws, rounded as runStatistics rounds it.
double accuracyOfWrong(std::size_t wrong, std::size_t drawsRead, bool wholeAccuracy);

}  // namespace strikeout
