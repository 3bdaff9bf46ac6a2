#include "core/calls/call_judge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "core/common/cpu_versions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The judging loops for any x86-64 CPU: a byte per flag, packed 64 at a time.
STRIKEOUT_CLONES_AVX2 void judgeRedBytes(const std::uint8_t* calls,
                                         const std::uint8_t* const following[6], std::size_t m,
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

STRIKEOUT_CLONES_AVX2 void judgeBlueBytes(const std::uint8_t* calls, const std::uint8_t* following,
                                          std::size_t m, std::uint64_t* wrongBits) {
    std::uint8_t wrong[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        for (std::size_t i = 0; i < n; ++i) {
            wrong[i] = static_cast<std::uint8_t>(calls[start + i] == following[start + i]);
        }
        wrongBits[start / 64] = packFlags(wrong, n);
    }
}

// A blue call and the following blue of one class: both odd or both even (parity), both small
// (1..8) or both big (size). The class rule of callKey, in a form the compiler vectorises.
STRIKEOUT_CLONES_AVX2 void judgeBlueClassBytes(bool parity, const std::uint8_t* calls,
                                               const std::uint8_t* following, std::size_t m,
                                               std::uint64_t* wrongBits) {
    std::uint8_t wrong[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        const std::uint8_t* c = calls + start;
        const std::uint8_t* f = following + start;
        if (parity) {
            for (std::size_t i = 0; i < n; ++i) {
                wrong[i] = static_cast<std::uint8_t>(((c[i] ^ f[i]) & 1U) ^ 1U);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                wrong[i] = static_cast<std::uint8_t>((c[i] > 8) == (f[i] > 8));
            }
        }
        wrongBits[start / 64] = packFlags(wrong, n);
    }
}

// Any number of columns: each compared in turn, its flags added to those before.
STRIKEOUT_CLONES_AVX2 void judgeAmongBytes(const std::uint8_t* calls,
                                           const std::uint8_t* const* following, int drawn,
                                           std::size_t m, std::uint64_t* wrongBits) {
    std::uint8_t wrong[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        const std::uint8_t* c = calls + start;
        for (std::size_t i = 0; i < n; ++i) {
            wrong[i] = 0;
        }
        for (int k = 0; k < drawn; ++k) {
            const std::uint8_t* f = following[k] + start;
            for (std::size_t i = 0; i < n; ++i) {
                wrong[i] = static_cast<std::uint8_t>(wrong[i] | (c[i] == f[i]));
            }
        }
        wrongBits[start / 64] = packFlags(wrong, n);
    }
}

// Against a count of columns known when compiled: one expression a flag, as judgeRedBytes, which
// the compiler vectorises; a loop over a count known only when running is far slower.
template <std::size_t kDrawn>
[[gnu::always_inline]] inline void judgeFixedBytes(const std::uint8_t* calls,
                                                   const std::uint8_t* const* following,
                                                   std::size_t m, std::uint64_t* wrongBits) {
    std::uint8_t wrong[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        const std::uint8_t* c = calls + start;
        std::array<const std::uint8_t*, kDrawn> f{};
        for (std::size_t k = 0; k < kDrawn; ++k) {
            f[k] = following[k] + start;
        }
        for (std::size_t i = 0; i < n; ++i) {
            [&]<std::size_t... k>(std::index_sequence<k...>) {
                wrong[i] = static_cast<std::uint8_t>(((c[i] == f[k][i]) | ...));
            }
            (std::make_index_sequence<kDrawn>{});
        }
        wrongBits[start / 64] = packFlags(wrong, n);
    }
}

// 大乐透's five front numbers and its two back numbers.
STRIKEOUT_CLONES_AVX2 void judgeDaletouFrontBytes(const std::uint8_t* calls,
                                                  const std::uint8_t* const* following,
                                                  std::size_t m, std::uint64_t* wrongBits) {
    judgeFixedBytes<kDaletou.redsDrawn>(calls, following, m, wrongBits);
}

STRIKEOUT_CLONES_AVX2 void judgeDaletouBackBytes(const std::uint8_t* calls,
                                                 const std::uint8_t* const* following,
                                                 std::size_t m, std::uint64_t* wrongBits) {
    judgeFixedBytes<kDaletou.bluesDrawn>(calls, following, m, wrongBits);
}

#if defined(__x86_64__)
// With AVX-512BW a comparison of 64 bytes gives the 64 flags as a word at once. The loads are
// masked at the end: bytes past m are neither read nor compared.
__attribute__((target("avx512bw"))) __mmask64 firstBytes(std::size_t n) {
    return n >= 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
}

__attribute__((target("avx512bw"))) void judgeRedMasks(const std::uint8_t* calls,
                                                       const std::uint8_t* const following[6],
                                                       std::size_t m, std::uint64_t* wrongBits) {
    for (std::size_t start = 0; start < m; start += 64) {
        const __mmask64 valid = firstBytes(m - start);
        const __m512i c = _mm512_maskz_loadu_epi8(valid, calls + start);
        __mmask64 wrong = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            wrong |= _mm512_mask_cmpeq_epi8_mask(
                valid, c, _mm512_maskz_loadu_epi8(valid, following[k] + start));
        }
        wrongBits[start / 64] = wrong;
    }
}

__attribute__((target("avx512bw"))) void judgeAmongMasks(const std::uint8_t* calls,
                                                         const std::uint8_t* const* following,
                                                         std::size_t drawn, std::size_t m,
                                                         std::uint64_t* wrongBits) {
    for (std::size_t start = 0; start < m; start += 64) {
        const __mmask64 valid = firstBytes(m - start);
        const __m512i c = _mm512_maskz_loadu_epi8(valid, calls + start);
        __mmask64 wrong = 0;
        for (std::size_t k = 0; k < drawn; ++k) {
            wrong |= _mm512_mask_cmpeq_epi8_mask(
                valid, c, _mm512_maskz_loadu_epi8(valid, following[k] + start));
        }
        wrongBits[start / 64] = wrong;
    }
}

__attribute__((target("avx512bw"))) void judgeBlueMasks(const std::uint8_t* calls,
                                                        const std::uint8_t* following,
                                                        std::size_t m, std::uint64_t* wrongBits) {
    for (std::size_t start = 0; start < m; start += 64) {
        const __mmask64 valid = firstBytes(m - start);
        wrongBits[start / 64] =
            _mm512_mask_cmpeq_epi8_mask(valid, _mm512_maskz_loadu_epi8(valid, calls + start),
                                        _mm512_maskz_loadu_epi8(valid, following + start));
    }
}

bool hasMaskedBytes() {
    static const bool has = __builtin_cpu_supports("avx512bw") != 0;
    return has;
}
#endif

}  // namespace

void judgeRedCalls(const std::uint8_t* calls, const std::uint8_t* const following[6], std::size_t m,
                   std::uint64_t* wrongBits) {
#if defined(__x86_64__)
    if (hasMaskedBytes()) {
        judgeRedMasks(calls, following, m, wrongBits);
        return;
    }
#endif
    judgeRedBytes(calls, following, m, wrongBits);
}

void judgeCallsAmong(const std::uint8_t* calls, const std::uint8_t* const* following, int drawn,
                     std::size_t m, std::uint64_t* wrongBits) {
    if (drawn == 6) {
        judgeRedCalls(calls, following, m, wrongBits);
        return;
    }
    if (drawn == 1) {
        judgeBlueCalls(calls, following[0], m, wrongBits);
        return;
    }
#if defined(__x86_64__)
    if (hasMaskedBytes()) {
        judgeAmongMasks(calls, following, static_cast<std::size_t>(drawn), m, wrongBits);
        return;
    }
#endif
    if (drawn == kDaletou.redsDrawn) {
        judgeDaletouFrontBytes(calls, following, m, wrongBits);
        return;
    }
    if (drawn == kDaletou.bluesDrawn) {
        judgeDaletouBackBytes(calls, following, m, wrongBits);
        return;
    }
    judgeAmongBytes(calls, following, drawn, m, wrongBits);
}

void judgeBlueCalls(const std::uint8_t* calls, const std::uint8_t* following, std::size_t m,
                    std::uint64_t* wrongBits) {
#if defined(__x86_64__)
    if (hasMaskedBytes()) {
        judgeBlueMasks(calls, following, m, wrongBits);
        return;
    }
#endif
    judgeBlueBytes(calls, following, m, wrongBits);
}

void judgeBlueClassCalls(BlueMode mode, const std::uint8_t* calls, const std::uint8_t* following,
                         std::size_t m, std::uint64_t* wrongBits) {
    judgeBlueClassBytes(mode == BlueMode::Parity, calls, following, m, wrongBits);
}

namespace {

// The broad tails of a colour are 1 .. broadTailTop(game, ball): a tail call d (0..9) is broad
// when d - 1, as an unsigned byte, is below it, a compare the compiler vectorises.
constexpr std::uint8_t broadTailTop(const Game& game, Ball ball) {
    const int top = ball == Ball::Red ? game.reds : game.blues;
    return static_cast<std::uint8_t>(top >= 10 ? top % 10 : 0);
}
static_assert([] {
    for (const Game* game : kGames) {
        for (const Ball ball : {Ball::Red, Ball::Blue}) {
            for (int d = 0; d < 10; ++d) {
                if (isBroadTail(*game, ball, d) !=
                    (static_cast<std::uint8_t>(d - 1) < broadTailTop(*game, ball))) {
                    return false;
                }
            }
        }
    }
    return true;
}());

}  // namespace

STRIKEOUT_CLONES_AVX2 void markBroadTails(Ball ball, const std::uint8_t* calls, std::size_t m,
                                          std::uint64_t* bits, const Game& game) {
    const std::uint8_t top = broadTailTop(game, ball);
    std::uint8_t broad[64] = {};
    for (std::size_t start = 0; start < m; start += 64) {
        const std::size_t n = std::min<std::size_t>(64, m - start);
        for (std::size_t i = 0; i < n; ++i) {
            broad[i] =
                static_cast<std::uint8_t>(static_cast<std::uint8_t>(calls[start + i] - 1) < top);
        }
        bits[start / 64] = packFlags(broad, n);
    }
}

void flipBits(std::uint64_t* bits, std::size_t m) {
    for (std::size_t w = 0; w < m / 64; ++w) {
        bits[w] = ~bits[w];
    }
    if (m % 64 != 0) {
        bits[m / 64] = ~bits[m / 64] & ((std::uint64_t{1} << (m % 64)) - 1);
    }
}

namespace {

// Working bits for the runs: `words` words of bits, then as many words and one more kept clear,
// so that a shifted read never leaves the buffer.
struct RunScratch {
    std::vector<std::uint64_t> bits;
    std::vector<std::uint64_t> starts;
    std::vector<std::uint64_t> next;

    // Only [0, words) is ever written, so a buffer already of this size keeps its clear rest.
    void prepare(std::size_t words) {
        for (auto* buffer : {&bits, &starts, &next}) {
            if (buffer->size() != 2 * words + 2) {
                buffer->assign(2 * words + 2, 0);
            }
        }
    }
};

RunScratch& runScratch() {
    thread_local RunScratch scratch;
    return scratch;
}

// out = x AND (x shifted toward bit 0 by s): bit i is set when bits i and i + s both are. When
// x marks where runs of at least L set bits begin and s <= L, out marks where runs of at least
// L + s begin. Returns whether any bit of out is set.
inline bool andShifted(const std::uint64_t* x, std::size_t words, std::size_t s,
                       std::uint64_t* out) {
    const std::size_t wordShift = s / 64;
    const unsigned bitShift = static_cast<unsigned>(s % 64);
    std::uint64_t any = 0;
    if (bitShift == 0) {
        for (std::size_t w = 0; w < words; ++w) {
            out[w] = x[w] & x[w + wordShift];
            any |= out[w];
        }
    } else {
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t shifted =
                (x[w + wordShift] >> bitShift) | (x[w + wordShift + 1] << (64 - bitShift));
            out[w] = x[w] & shifted;
            any |= out[w];
        }
    }
    return any != 0;
}

// The longest run of set bits in x[0, words), run by run: cheap where the runs are few.
// `x & (x + lowest set bit)` clears the lowest run of a word; a run that reaches bit 63 goes on
// in the next word.
inline std::size_t longestRunByRuns(const std::uint64_t* x, std::size_t words) {
    std::size_t longest = 0;
    std::size_t carried = 0;  // the run that reached the top of the word before
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t word = x[w];
        if (word == ~std::uint64_t{0}) {
            carried += 64;
            continue;
        }
        std::size_t pending = carried;  // joins the run at bit 0, if there is one
        carried = 0;
        if ((word & 1U) == 0) {
            longest = std::max(longest, pending);
            pending = 0;
        }
        while (word != 0) {
            const std::uint64_t cleared = word & (word + (word & (~word + 1)));
            const std::uint64_t run = word ^ cleared;
            const std::size_t length = static_cast<std::size_t>(std::popcount(run)) + pending;
            pending = 0;
            if ((run >> 63) != 0) {
                carried = length;
            } else {
                longest = std::max(longest, length);
            }
            word = cleared;
        }
    }
    return std::max(longest, carried);
}

// The longest run of set bits in `bits` (its first `words` words; the rest clear). Runs of at
// least L begin where `starts` is set: L doubles while such runs remain. Then no run reaches 2L,
// so each run of L or more leaves a run of (its length - L + 1) set bits in `starts`: with L
// small the step below the last doubling is found by halving (a pass or two), with L large the
// few runs left in `starts` are measured one by one.
inline int longestRun(RunScratch& scratch, std::size_t words) {
    std::uint64_t any = 0;
    for (std::size_t w = 0; w < words; ++w) {
        any |= scratch.bits[w];
    }
    if (any == 0) {
        return 0;
    }
    std::copy(scratch.bits.begin(), scratch.bits.begin() + static_cast<std::ptrdiff_t>(words),
              scratch.starts.begin());
    std::size_t length = 1;
    while (andShifted(scratch.starts.data(), words, length, scratch.next.data())) {
        std::swap(scratch.starts, scratch.next);
        length *= 2;
    }
    constexpr std::size_t kHalvingUpTo = 4;
    if (length > kHalvingUpTo) {
        return static_cast<int>(length - 1 + longestRunByRuns(scratch.starts.data(), words));
    }
    for (std::size_t step = length / 2; step >= 1; step /= 2) {
        if (andShifted(scratch.starts.data(), words, step, scratch.next.data())) {
            std::swap(scratch.starts, scratch.next);
            length += step;
        }
    }
    return static_cast<int>(length);
}

// How many of the first m bits, from bit 0 on, equal bit 0.
int leadingRun(const std::uint64_t* bits, std::size_t m) {
    const bool set = (bits[0] & 1U) != 0;
    std::size_t length = 0;
    for (std::size_t w = 0; length < m; ++w) {
        const std::uint64_t word = set ? ~bits[w] : bits[w];
        const auto same = static_cast<std::size_t>(std::countr_zero(word));
        length += same;
        if (same < 64) {
            break;
        }
    }
    return static_cast<int>(std::min(length, m));
}

}  // namespace

// Built also for CPUs with the popcnt and tzcnt instructions (the plain build calls a library
// routine for each count), and with AVX-512 for the passes over the words.
STRIKEOUT_CLONES_V3_V4 RunStatistics runStatistics(const std::uint64_t* wrongBits, std::size_t m,
                                                   std::size_t drawsRead, bool wholeAccuracy,
                                                   std::size_t* wrongCalls) {
    RunStatistics statistics;
    const std::size_t words = (m + 63) / 64;
    std::size_t wrongCount = 0;
    for (std::size_t w = 0; w < words; ++w) {
        wrongCount += static_cast<std::size_t>(std::popcount(wrongBits[w]));
    }
    if (m > 0) {
        // The longest runs of wrong calls (set bits) and of right ones (clear bits, among the
        // first m), and the run under way at the newest call.
        RunScratch& scratch = runScratch();
        scratch.prepare(words);
        const std::uint64_t lastMask =
            m % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (m % 64)) - 1;
        for (std::size_t w = 0; w < words; ++w) {
            scratch.bits[w] = wrongBits[w] & (w + 1 == words ? lastMask : ~std::uint64_t{0});
        }
        statistics.longestWrong = longestRun(scratch, words);
        for (std::size_t w = 0; w < words; ++w) {
            scratch.bits[w] = ~wrongBits[w] & (w + 1 == words ? lastMask : ~std::uint64_t{0});
        }
        std::fill(scratch.bits.begin() + static_cast<std::ptrdiff_t>(words), scratch.bits.end(), 0);
        statistics.longestRight = longestRun(scratch, words);
        const int current = leadingRun(wrongBits, m);
        ((wrongBits[0] & 1U) != 0 ? statistics.currentWrong : statistics.currentRight) = current;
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
