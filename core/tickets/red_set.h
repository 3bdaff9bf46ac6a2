#pragma once
// Sets of numbers as the bits of a 64-bit word, and the ranks that index every k-subset of a
// v-set: the common language of the filters, the wheels and their proof. Plain functions of
// their arguments; any thread.

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/common/game_rules.h"

namespace strikeout {

// Bit n stands for number n (a game's reds 1..33 or 1..35), or bit i for the i-th number of a
// pool (0-based).
using NumberSet = std::uint64_t;

constexpr NumberSet bitOf(int n) {
    return NumberSet{1} << n;
}
constexpr int countOf(NumberSet set) {
    return std::popcount(set);
}

// The numbers of a set, smallest first.
std::vector<int> numbersOf(NumberSet set);
// The set of these numbers (each 0..63).
NumberSet setOf(std::span<const int> numbers);
inline NumberSet setOf(std::initializer_list<int> numbers) {
    return setOf(std::span<const int>(numbers.begin(), numbers.size()));
}

// The reds of a ticket or a draw, smallest first, from a set of up to six numbers; the places
// after them hold 0 (a game of five reds leaves the sixth 0, as a draw does).
std::array<int, kMostRedsDrawn> sixOf(NumberSet set);

// Calls fn(subset) for every k-subset of `set`, in increasing colex order of their bits.
template <class Fn>
void forEachSubset(NumberSet set, int k, Fn&& fn) {
    int positions[64];
    int n = 0;
    for (NumberSet rest = set; rest != 0; rest &= rest - 1) {
        positions[n++] = std::countr_zero(rest);
    }
    if (k < 0 || k > n) {
        return;
    }
    if (k == 0) {
        fn(NumberSet{0});
        return;
    }
    int chosen[64];
    for (int i = 0; i < k; ++i) {
        chosen[i] = i;
    }
    for (;;) {
        NumberSet subset = 0;
        for (int i = 0; i < k; ++i) {
            subset |= bitOf(positions[chosen[i]]);
        }
        fn(subset);
        // The next colex combination: raise the lowest index that can rise, reset those below.
        int i = 0;
        while (i < k && chosen[i] + 1 == (i + 1 < k ? chosen[i + 1] : n)) {
            ++i;
        }
        if (i == k) {
            return;
        }
        ++chosen[i];
        for (int j = 0; j < i; ++j) {
            chosen[j] = j;
        }
    }
}

// The rank of every k-subset of {0..v-1}: 0..C(v,k)-1 in colex order (the sum of C(p_i, i+1)
// over the subset's positions p_0 < p_1 < ...), and back.
class SubsetRanks {
public:
    SubsetRanks(int v, int k);

    int v() const { return v_; }
    int k() const { return k_; }
    std::int64_t count() const { return binomial(v_, k_); }

    // `subset` holds exactly k bits below v.
    std::int64_t rank(NumberSet subset) const {
        std::int64_t r = 0;
        int i = 1;
        for (; subset != 0; subset &= subset - 1, ++i) {
            r += table_[static_cast<std::size_t>(std::countr_zero(subset)) * kColumns +
                        static_cast<std::size_t>(i)];
        }
        return r;
    }
    NumberSet unrank(std::int64_t rank) const;

private:
    static constexpr std::size_t kColumns = 8;  // C(p, i) for i = 0..7
    int v_;
    int k_;
    std::vector<std::int64_t> table_;
};

}  // namespace strikeout
