#pragma once
// Hot loops compiled once per CPU level and chosen when the program loads (GCC's
// target_clones): the default x86-64 version, AVX2, and AVX-512 (x86-64-v4). Every such loop
// is marked with one of these macros, so the levels are named in this one place.
//
// Clang will not combine target_clones with noinline, so a noinline loop is built in the one
// default version there (sanitizer and fuzzing builds); other compilers and CPUs get the one
// default version of every loop, and so does Windows, which has no ifunc to choose a clone at
// load time: the plain x86-64 versions give the same results, more slowly.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define STRIKEOUT_CLONES_IMPL(...) __attribute__((target_clones(__VA_ARGS__)))
#else
#define STRIKEOUT_CLONES_IMPL(...)
#endif

// Default and AVX2.
#define STRIKEOUT_CLONES_AVX2 STRIKEOUT_CLONES_IMPL("default", "avx2")
// Default, AVX2 and AVX-512.
#define STRIKEOUT_CLONES_AVX512 STRIKEOUT_CLONES_IMPL("default", "avx2", "arch=x86-64-v4")
// Default, x86-64-v3 (AVX2 with BMI2, LZCNT and FMA) and x86-64-v4.
#define STRIKEOUT_CLONES_V3_V4 STRIKEOUT_CLONES_IMPL("default", "arch=x86-64-v3", "arch=x86-64-v4")

// A noinline loop in the levels of STRIKEOUT_CLONES_AVX512.
#if defined(__clang__)
#define STRIKEOUT_CLONES_AVX512_NOINLINE __attribute__((noinline))
#else
#define STRIKEOUT_CLONES_AVX512_NOINLINE STRIKEOUT_CLONES_AVX512 __attribute__((noinline))
#endif
