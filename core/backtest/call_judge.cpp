#include "core/backtest/call_judge.h"

#include <algorithm>
#include <bit>

namespace strikeout {
namespace {

// Bits j .. j+63 of the set, zero past m.
std::uint64_t windowAt(const std::uint64_t* bits, std::size_t j, std::size_t words) {
    const std::size_t word = j / 64;
    const unsigned shift = static_cast<unsigned>(j % 64);
    std::uint64_t window = bits[word] >> shift;
    if (shift != 0 && word + 1 < words) {
        window |= bits[word + 1] << (64 - shift);
    }
    return window;
}

// Length of the run of equal bits that starts at j.
std::size_t runLength(const std::uint64_t* bits, std::size_t j, std::size_t m, bool wrong) {
    const std::size_t words = (m + 63) / 64;
    std::size_t length = 0;
    while (j + length < m) {
        std::uint64_t window = windowAt(bits, j + length, words);
        if (wrong) {
            window = ~window;
        }
        const auto same = static_cast<std::size_t>(std::countr_zero(window));
        length += same;
        if (same < 64) {
            break;
        }
    }
    return std::min(length, m - j);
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
    std::size_t wrongCount = 0;
    for (std::size_t w = 0; w < (m + 63) / 64; ++w) {
        wrongCount += static_cast<std::size_t>(std::popcount(wrongBits[w]));
    }
    // Run by run: the first run (begun by the call for the newest draw) is the current one.
    for (std::size_t j = 0; j < m;) {
        const bool wrong = ((wrongBits[j / 64] >> (j % 64)) & 1U) != 0;
        const int length = static_cast<int>(runLength(wrongBits, j, m, wrong));
        if (j == 0) {
            (wrong ? statistics.currentWrong : statistics.currentRight) = length;
        }
        int& longest = wrong ? statistics.longestWrong : statistics.longestRight;
        longest = std::max(longest, length);
        j += static_cast<std::size_t>(length);
    }
    const std::int64_t hundredths = wrongHundredths(wrongCount, drawsRead);
    statistics.accuracy = wholeAccuracy ? static_cast<double>(100 - hundredths / 100)
                                        : static_cast<double>(10000 - hundredths) / 100.0;
    return statistics;
}

}  // namespace strikeout
