#include "core/backtest/call_judge.h"

#include <algorithm>
#include <bit>

namespace strikeout {
namespace {

// The wrong percentage times 100, rounded half up: exact, with no binary fractions involved.
std::int64_t wrongHundredths(std::size_t wrong, std::size_t drawsRead) {
    const auto w = static_cast<std::int64_t>(wrong);
    const auto n = static_cast<std::int64_t>(drawsRead);
    return (w * 20000 + n) / (2 * n);
}

}  // namespace

__attribute__((target_clones("default", "avx2"))) void judgeRedCalls(
    const std::uint8_t* calls, const std::uint8_t* const following[6], std::size_t m,
    std::uint64_t* wrongBits) {
    std::uint8_t wrong[64];
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        const std::uint8_t* c = calls + start;
        const std::uint8_t* f0 = following[0] + start;
        const std::uint8_t* f1 = following[1] + start;
        const std::uint8_t* f2 = following[2] + start;
        const std::uint8_t* f3 = following[3] + start;
        const std::uint8_t* f4 = following[4] + start;
        const std::uint8_t* f5 = following[5] + start;
        for (std::size_t i = 0; i < n; ++i) {
            wrong[i] =
                static_cast<std::uint8_t>((c[i] == f0[i]) | (c[i] == f1[i]) | (c[i] == f2[i]) |
                                          (c[i] == f3[i]) | (c[i] == f4[i]) | (c[i] == f5[i]));
        }
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) {
            word |= static_cast<std::uint64_t>(wrong[i]) << i;
        }
        wrongBits[start / 64] = word;
    }
}

__attribute__((target_clones("default", "avx2"))) void judgeBlueCalls(const std::uint8_t* calls,
                                                                      const std::uint8_t* following,
                                                                      std::size_t m,
                                                                      std::uint64_t* wrongBits) {
    std::uint8_t wrong[64];
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        for (std::size_t i = 0; i < n; ++i) {
            wrong[i] = static_cast<std::uint8_t>(calls[start + i] == following[start + i]);
        }
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) {
            word |= static_cast<std::uint64_t>(wrong[i]) << i;
        }
        wrongBits[start / 64] = word;
    }
}

RunStatistics runStatistics(const std::uint64_t* wrongBits, std::size_t m, std::size_t drawsRead,
                            bool wholeAccuracy) {
    RunStatistics statistics;
    const std::size_t words = (m + 63) / 64;
    std::size_t wrongCount = 0;
    for (std::size_t w = 0; w < words; ++w) {
        wrongCount += static_cast<std::size_t>(std::popcount(wrongBits[w]));
    }
    if (m > 0) {
        // A run ends at i where call i and call i + 1 differ: walking those ends with
        // countr_zero costs a few instructions per run, and the runs alternate in kind.
        bool wrong = (wrongBits[0] & 1U) != 0;
        std::int64_t previousEnd = -1;
        int longestWrong = 0;
        int longestRight = 0;
        auto endRun = [&](std::int64_t end) {
            const auto length = static_cast<int>(end - previousEnd);
            if (previousEnd < 0) {
                (wrong ? statistics.currentWrong : statistics.currentRight) = length;
            }
            if (wrong) {
                longestWrong = std::max(longestWrong, length);
            } else {
                longestRight = std::max(longestRight, length);
            }
            previousEnd = end;
            wrong = !wrong;
        };
        const std::size_t lastEnd = m - 1;  // the run in progress at the end ends here
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t next = w + 1 < words ? wrongBits[w + 1] : 0;
            std::uint64_t ends = wrongBits[w] ^ ((wrongBits[w] >> 1) | (next << 63));
            const std::size_t base = w * 64;
            if (lastEnd < base + 64) {
                ends &= (std::uint64_t{1} << (lastEnd - base)) - 1;  // only ends before m - 1
            }
            while (ends != 0) {
                endRun(static_cast<std::int64_t>(base) + std::countr_zero(ends));
                ends &= ends - 1;
            }
        }
        endRun(static_cast<std::int64_t>(lastEnd));
        statistics.longestWrong = longestWrong;
        statistics.longestRight = longestRight;
    }
    const std::int64_t hundredths = wrongHundredths(wrongCount, drawsRead);
    statistics.accuracy = wholeAccuracy ? static_cast<double>(100 - hundredths / 100)
                                        : static_cast<double>(10000 - hundredths) / 100.0;
    return statistics;
}

}  // namespace strikeout
