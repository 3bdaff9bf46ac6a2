#include "core/backtest/call_judge.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace strikeout {
namespace {

// 64 flags of 0 or 1, one a byte, as the bits of one word (flag i is bit i). Eight flags at a
// time: one multiplication moves each byte's low bit into the top byte, none overlapping.
std::uint64_t packFlags(const std::uint8_t* flags, std::size_t n) {
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, flags + 8 * k, 8);
        word |= ((eight * 0x0102040810204080ULL) >> 56) << (8 * k);
    }
    return n == 64 ? word : word & ((std::uint64_t{1} << n) - 1);
}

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
    std::uint8_t wrong[64] = {};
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
        wrongBits[start / 64] = packFlags(wrong, n);
    }
}

__attribute__((target_clones("default", "avx2"))) void judgeBlueCalls(const std::uint8_t* calls,
                                                                      const std::uint8_t* following,
                                                                      std::size_t m,
                                                                      std::uint64_t* wrongBits) {
    std::uint8_t wrong[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        for (std::size_t i = 0; i < n; ++i) {
            wrong[i] = static_cast<std::uint8_t>(calls[start + i] == following[start + i]);
        }
        wrongBits[start / 64] = packFlags(wrong, n);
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
        // A run ends at i where call i and call i + 1 differ, and at the last call. The ends
        // are gathered with countr_zero (a few instructions per run); the run lengths are the
        // differences of successive ends, wrong and right runs taking turns.
        thread_local std::vector<std::int32_t> ends;
        ends.resize(m + 1);
        std::size_t count = 0;
        ends[count++] = -1;
        const std::size_t lastEnd = m - 1;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t next = w + 1 < words ? wrongBits[w + 1] : 0;
            std::uint64_t changes = wrongBits[w] ^ ((wrongBits[w] >> 1) | (next << 63));
            const std::size_t base = w * 64;
            if (lastEnd < base + 64) {
                changes &= (std::uint64_t{1} << (lastEnd - base)) - 1;  // ends before m - 1
            }
            while (changes != 0) {
                ends[count++] = static_cast<std::int32_t>(base) + std::countr_zero(changes);
                changes &= changes - 1;
            }
        }
        ends[count++] = static_cast<std::int32_t>(lastEnd);
        const bool firstWrong = (wrongBits[0] & 1U) != 0;
        std::int32_t longest[2] = {0, 0};  // runs of the first run's kind, then of the other
        for (std::size_t k = 1; k < count; ++k) {
            const std::int32_t length = ends[k] - ends[k - 1];
            longest[(k - 1) & 1] = std::max(longest[(k - 1) & 1], length);
        }
        const std::int32_t first = ends[1] - ends[0];
        statistics.longestWrong = firstWrong ? longest[0] : longest[1];
        statistics.longestRight = firstWrong ? longest[1] : longest[0];
        (firstWrong ? statistics.currentWrong : statistics.currentRight) = first;
    }
    const std::int64_t hundredths = wrongHundredths(wrongCount, drawsRead);
    statistics.accuracy = wholeAccuracy ? static_cast<double>(100 - hundredths / 100)
                                        : static_cast<double>(10000 - hundredths) / 100.0;
    return statistics;
}

double accuracyOfWrong(std::size_t wrong, std::size_t drawsRead, bool wholeAccuracy) {
    const std::int64_t hundredths = wrongHundredths(wrong, drawsRead);
    return wholeAccuracy ? static_cast<double>(100 - hundredths / 100)
                         : static_cast<double>(10000 - hundredths) / 100.0;
}

}  // namespace strikeout
