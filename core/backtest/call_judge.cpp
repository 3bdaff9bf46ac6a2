#include "core/backtest/call_judge.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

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

__attribute__((target_clones("default", "avx2", "arch=x86-64-v4"))) void judgeRedCalls(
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

__attribute__((target_clones("default", "avx2", "arch=x86-64-v4"))) void judgeBlueCalls(
    const std::uint8_t* calls, const std::uint8_t* following, std::size_t m,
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

// Built also for CPUs with the popcnt and tzcnt instructions (the plain build calls a library
// routine for each count).
__attribute__((target_clones("default", "arch=x86-64-v3"))) RunStatistics runStatistics(
    const std::uint64_t* wrongBits, std::size_t m, std::size_t drawsRead, bool wholeAccuracy,
    std::size_t* wrongCalls) {
    RunStatistics statistics;
    const std::size_t words = (m + 63) / 64;
    std::size_t wrongCount = 0;
    for (std::size_t w = 0; w < words; ++w) {
        wrongCount += static_cast<std::size_t>(std::popcount(wrongBits[w]));
    }
    if (m > 0) {
        // A run ends at i where call i and call i + 1 differ, and at the last call. The ends
        // are found with countr_zero (a few instructions per run); a run's length is the
        // distance from the end before it, wrong and right runs taking turns.
        const std::size_t lastEnd = m - 1;
        // `mine` is the longest run of the kind of the run now ending, `theirs` of the other
        // kind; they trade places at every end, in registers.
        std::int32_t mine = 0;
        std::int32_t theirs = 0;
        std::int32_t previous = -1;
        std::int32_t first = 0;
        std::size_t runs = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t next = w + 1 < words ? wrongBits[w + 1] : 0;
            std::uint64_t changes = wrongBits[w] ^ ((wrongBits[w] >> 1) | (next << 63));
            const std::size_t base = w * 64;
            if (lastEnd < base + 64) {
                changes &= (std::uint64_t{1} << (lastEnd - base)) - 1;  // ends before m - 1
                changes |= std::uint64_t{1} << (lastEnd - base);        // and the last call
            }
            while (changes != 0) {
                const auto end = static_cast<std::int32_t>(base) + std::countr_zero(changes);
                const std::int32_t length = end - previous;
                first = runs == 0 ? length : first;
                mine = std::max(mine, length);
                std::swap(mine, theirs);
                previous = end;
                ++runs;
                changes &= changes - 1;
            }
        }
        // After an even number of runs `mine` is again of the first run's kind.
        const std::int32_t firstKind = runs % 2 == 0 ? mine : theirs;
        const std::int32_t otherKind = runs % 2 == 0 ? theirs : mine;
        const bool firstWrong = (wrongBits[0] & 1U) != 0;
        statistics.longestWrong = firstWrong ? firstKind : otherKind;
        statistics.longestRight = firstWrong ? otherKind : firstKind;
        (firstWrong ? statistics.currentWrong : statistics.currentRight) = first;
    }
    statistics.accuracy = accuracyOf(wrongCount, drawsRead, wholeAccuracy);
    if (wrongCalls != nullptr) {
        *wrongCalls = wrongCount;
    }
    return statistics;
}

double accuracyOf(std::size_t wrong, std::size_t drawsRead, bool wholeAccuracy) {
    const std::int64_t hundredths = wrongHundredths(wrong, drawsRead);
    return wholeAccuracy ? static_cast<double>(100 - hundredths / 100)
                         : static_cast<double>(10000 - hundredths) / 100.0;
}

void extendRuns(RunStatistics& runs, int judgedBefore, bool wrong) {
    int& current = wrong ? runs.currentWrong : runs.currentRight;
    int& other = wrong ? runs.currentRight : runs.currentWrong;
    int& longest = wrong ? runs.longestWrong : runs.longestRight;
    // With calls judged before, exactly one current run is under way.
    current = judgedBefore > 0 && current > 0 ? current + 1 : 1;
    other = 0;
    longest = std::max(longest, current);
}

}  // namespace strikeout
