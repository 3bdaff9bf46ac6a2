#include "core/formula/whole_kernels.h"

#include "core/common/cpu_versions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace strikeout {

// Built for plain x86-64, AVX2 and AVX-512; the loader picks one for the running CPU.

#define WHOLE_ELEMENTWISE(name, expression)                \
    STRIKEOUT_CLONES_AVX512 STRIKEOUT_WHOLE_KERNEL(name) { \
        (void)a;                                           \
        (void)b;                                           \
        (void)c;                                           \
        for (std::size_t i = 0; i < n; ++i) {              \
            r[i] = (expression);                           \
        }                                                  \
        return true;                                       \
    }

WHOLE_ELEMENTWISE(wholeCopy, a[i])
WHOLE_ELEMENTWISE(wholeNegate, -a[i])
WHOLE_ELEMENTWISE(wholeAdd, a[i] + b[i])
WHOLE_ELEMENTWISE(wholeSubtract, a[i] - b[i])
WHOLE_ELEMENTWISE(wholeMultiply, a[i] * b[i])
WHOLE_ELEMENTWISE(wholeAbs, a[i] < 0 ? -a[i] : a[i])
WHOLE_ELEMENTWISE(wholeSign, (a[i] > 0 ? 1 : 0) - (a[i] < 0 ? 1 : 0))
WHOLE_ELEMENTWISE(wholeMax, a[i] > b[i] ? a[i] : b[i])
WHOLE_ELEMENTWISE(wholeMin, a[i] < b[i] ? a[i] : b[i])
WHOLE_ELEMENTWISE(wholeChoose, a[i] != 0 ? b[i] : c[i])
WHOLE_ELEMENTWISE(wholeEqual, a[i] == b[i] ? -1 : 0)
WHOLE_ELEMENTWISE(wholeNotEqual, a[i] != b[i] ? -1 : 0)
WHOLE_ELEMENTWISE(wholeLess, a[i] < b[i] ? -1 : 0)
WHOLE_ELEMENTWISE(wholeGreater, a[i] > b[i] ? -1 : 0)
WHOLE_ELEMENTWISE(wholeLessEqual, a[i] <= b[i] ? -1 : 0)
WHOLE_ELEMENTWISE(wholeGreaterEqual, a[i] >= b[i] ? -1 : 0)

namespace {

// The quotient cut toward zero, through singles: exact for operands within ±(2^23 - 1) (its
// rounding error stays below the distance 1 / |b| to the next whole number). A zero divisor
// is reported and its draw given 0.
template <bool kRemainder>
inline bool wholeDivision(std::int32_t* r, const std::int32_t* a, const std::int32_t* b,
                          std::size_t n) {
    unsigned zero = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t y = b[i];
        zero |= static_cast<unsigned>(y == 0);
        const float divisor = static_cast<float>(y == 0 ? 1 : y);
        const auto q = static_cast<std::int32_t>(static_cast<float>(a[i]) / divisor);
        r[i] = kRemainder ? a[i] - q * y : q;
    }
    return zero == 0;
}

}  // namespace

STRIKEOUT_CLONES_AVX512 STRIKEOUT_WHOLE_KERNEL(wholeIntegerDivide) {
    (void)c;
    return wholeDivision<false>(r, a, b, n);
}

STRIKEOUT_CLONES_AVX512 STRIKEOUT_WHOLE_KERNEL(wholeModulo) {
    (void)c;
    return wholeDivision<true>(r, a, b, n);
}

STRIKEOUT_CLONES_AVX512 void wholeFill(std::int32_t* r, std::int32_t value, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = value;
    }
}

namespace {

// The fold of a whole magnitude into 1..top: its remainder by top, 0 read as top.
template <std::uint32_t kTop>
[[gnu::always_inline]] inline std::uint8_t foldWhole(std::uint32_t magnitude) {
    std::uint32_t r = 0;
    if constexpr ((kTop & (kTop - 1)) == 0) {
        r = magnitude & (kTop - 1);
    } else {
        r = magnitude % kTop;
    }
    return static_cast<std::uint8_t>(r == 0 ? kTop : r);
}

template <std::uint32_t kRed, std::uint32_t kBlue>
[[gnu::always_inline]] inline void wholeCallsOf(const std::int32_t* v, std::size_t n,
                                                std::uint8_t* red, std::uint8_t* blue) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto magnitude = static_cast<std::uint32_t>(v[i] < 0 ? -v[i] : v[i]);
        red[i] = foldWhole<kRed>(magnitude);
        blue[i] = foldWhole<kBlue>(magnitude);
    }
}

// magnitude / top for magnitude < 2^15 as (magnitude * multiplier) >> (16 + shift), with a
// multiplier below 2^16: the 16-bit lanes take the high half of the product and shift it.
struct SmallDivision {
    std::uint32_t multiplier = 0;
    int shift = 0;
};

// The least shift whose rounded-up multiplier gives every quotient exactly (the multiplier's
// excess over 2^(16 + shift) / top, times a magnitude, must stay below one step of top).
constexpr SmallDivision smallDivision(std::uint32_t top) {
    for (int shift = 0; shift < 16; ++shift) {
        const std::uint64_t scale = std::uint64_t{1} << (16 + shift);
        const std::uint64_t multiplier = (scale + top - 1) / top;
        if (multiplier >= 65536) {
            break;
        }
        bool exact = true;
        for (std::uint64_t m = 0; m < 32768 && exact; ++m) {
            exact = ((m * multiplier) >> (16 + shift)) == m / top;
        }
        if (exact) {
            return {static_cast<std::uint32_t>(multiplier), shift};
        }
    }
    return {};
}

template <std::uint32_t kTop>
[[gnu::always_inline]] inline std::uint8_t foldSmall(std::uint32_t magnitude) {
    std::uint32_t r = 0;
    if constexpr ((kTop & (kTop - 1)) == 0) {
        r = magnitude & (kTop - 1);
    } else {
        constexpr SmallDivision division = smallDivision(kTop);
        static_assert(division.multiplier != 0);
        r = magnitude - ((magnitude * division.multiplier) >> (16 + division.shift)) * kTop;
    }
    return static_cast<std::uint8_t>(r == 0 ? kTop : r);
}

template <std::uint32_t kRed, std::uint32_t kBlue>
[[gnu::always_inline]] inline void wholeCallsSmallOf(const std::int32_t* v, std::size_t n,
                                                     std::uint8_t* red, std::uint8_t* blue) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto magnitude = static_cast<std::uint32_t>(v[i] < 0 ? -v[i] : v[i]);
        red[i] = foldSmall<kRed>(magnitude);
        blue[i] = foldSmall<kBlue>(magnitude);
    }
}

// 双色球's quotient by 33 is (magnitude * 1986) >> 16: 1986 / 2^16 exceeds 1 / 33 by less
// than 1 / (33 * 2^15), too little to reach the next whole number.
static_assert(smallDivision(33).multiplier == 1986 && smallDivision(33).shift == 0);

// Any other game's numbers: a division for each value.
void wholeCallsAny(const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
                   const Game& game) {
    const auto reds = static_cast<std::uint32_t>(game.reds);
    const auto blues = static_cast<std::uint32_t>(game.blues);
    for (std::size_t i = 0; i < n; ++i) {
        const auto magnitude = static_cast<std::uint32_t>(v[i] < 0 ? -v[i] : v[i]);
        const std::uint32_t r = magnitude % reds;
        const std::uint32_t b = magnitude % blues;
        red[i] = static_cast<std::uint8_t>(r == 0 ? reds : r);
        blue[i] = static_cast<std::uint8_t>(b == 0 ? blues : b);
    }
}

// The games whose folds are built for their own numbers.
constexpr bool hasTops(const Game& game, int reds, int blues) {
    return game.reds == reds && game.blues == blues;
}
static_assert(hasTops(kShuangseqiu, 33, 16) && hasTops(kDaletou, 35, 12));

STRIKEOUT_CLONES_AVX512 void wholeCallsShuangseqiu(const std::int32_t* v, std::size_t n,
                                                   std::uint8_t* red, std::uint8_t* blue) {
    wholeCallsOf<33, 16>(v, n, red, blue);
}

STRIKEOUT_CLONES_AVX512 void wholeCallsDaletou(const std::int32_t* v, std::size_t n,
                                               std::uint8_t* red, std::uint8_t* blue) {
    wholeCallsOf<35, 12>(v, n, red, blue);
}

}  // namespace

void wholeCalls(const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
                const Game& game) {
    if (hasTops(game, 33, 16)) {
        wholeCallsShuangseqiu(v, n, red, blue);
    } else if (hasTops(game, 35, 12)) {
        wholeCallsDaletou(v, n, red, blue);
    } else {
        wholeCallsAny(v, n, red, blue, game);
    }
}

STRIKEOUT_CLONES_AVX512 void wholeTails(const std::int32_t* v, std::size_t n, std::uint8_t* tails) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto magnitude = static_cast<std::uint32_t>(v[i] < 0 ? -v[i] : v[i]);
        tails[i] = static_cast<std::uint8_t>(magnitude % 10U);
    }
}

namespace {

STRIKEOUT_CLONES_AVX2 void wholeCallsSmallShuangseqiu(const std::int32_t* v, std::size_t n,
                                                      std::uint8_t* red, std::uint8_t* blue) {
    wholeCallsSmallOf<33, 16>(v, n, red, blue);
}

STRIKEOUT_CLONES_AVX2 void wholeCallsSmallDaletou(const std::int32_t* v, std::size_t n,
                                                  std::uint8_t* red, std::uint8_t* blue) {
    wholeCallsSmallOf<35, 12>(v, n, red, blue);
}

#if defined(__x86_64__)
// The fold into 1..top of 32 magnitudes below 2^15 in 16-bit lanes, where the high half of
// (magnitude * multiplier) is one instruction (vpmulhuw).
template <std::uint32_t kTop>
__attribute__((target("avx512bw"), always_inline)) inline __m512i foldWords(__m512i magnitude) {
    const __m512i top = _mm512_set1_epi16(static_cast<short>(kTop));
    __m512i r;
    if constexpr ((kTop & (kTop - 1)) == 0) {
        r = _mm512_and_si512(magnitude, _mm512_set1_epi16(static_cast<short>(kTop - 1)));
    } else {
        constexpr SmallDivision division = smallDivision(kTop);
        __m512i quotient = _mm512_mulhi_epu16(
            magnitude, _mm512_set1_epi16(static_cast<short>(division.multiplier)));
        if constexpr (division.shift > 0) {
            quotient = _mm512_srli_epi16(quotient, division.shift);
        }
        r = _mm512_sub_epi16(magnitude, _mm512_mullo_epi16(quotient, top));
    }
    return _mm512_mask_mov_epi16(r, _mm512_cmpeq_epi16_mask(r, _mm512_setzero_si512()), top);
}

template <std::uint32_t kRed, std::uint32_t kBlue>
__attribute__((target("avx512bw"), always_inline)) inline std::size_t wholeCallsSmallWordsOf(
    const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i low = _mm512_cvtepi32_epi16(_mm512_abs_epi32(_mm512_loadu_si512(v + i)));
        const __m256i high =
            _mm512_cvtepi32_epi16(_mm512_abs_epi32(_mm512_loadu_si512(v + i + 16)));
        const __m512i magnitude = _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(red + i),
                            _mm512_cvtepi16_epi8(foldWords<kRed>(magnitude)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blue + i),
                            _mm512_cvtepi16_epi8(foldWords<kBlue>(magnitude)));
    }
    return i;
}

__attribute__((target("avx512bw"))) void wholeCallsSmallWordsShuangseqiu(const std::int32_t* v,
                                                                         std::size_t n,
                                                                         std::uint8_t* red,
                                                                         std::uint8_t* blue) {
    const std::size_t i = wholeCallsSmallWordsOf<33, 16>(v, n, red, blue);
    wholeCallsSmallShuangseqiu(v + i, n - i, red + i, blue + i);
}

__attribute__((target("avx512bw"))) void wholeCallsSmallWordsDaletou(const std::int32_t* v,
                                                                     std::size_t n,
                                                                     std::uint8_t* red,
                                                                     std::uint8_t* blue) {
    const std::size_t i = wholeCallsSmallWordsOf<35, 12>(v, n, red, blue);
    wholeCallsSmallDaletou(v + i, n - i, red + i, blue + i);
}
#endif

}  // namespace

void wholeCallsSmall(const std::int32_t* v, std::size_t n, std::uint8_t* red, std::uint8_t* blue,
                     const Game& game) {
#if defined(__x86_64__)
    static const bool words = __builtin_cpu_supports("avx512bw") != 0;
#else
    constexpr bool words = false;
#endif
    if (hasTops(game, 33, 16)) {
#if defined(__x86_64__)
        if (words) {
            wholeCallsSmallWordsShuangseqiu(v, n, red, blue);
            return;
        }
#endif
        wholeCallsSmallShuangseqiu(v, n, red, blue);
    } else if (hasTops(game, 35, 12)) {
#if defined(__x86_64__)
        if (words) {
            wholeCallsSmallWordsDaletou(v, n, red, blue);
            return;
        }
#endif
        wholeCallsSmallDaletou(v, n, red, blue);
    } else {
        (void)words;
        wholeCallsAny(v, n, red, blue, game);
    }
}

}  // namespace strikeout
