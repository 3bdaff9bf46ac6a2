#include "core/tickets/red_set.h"

namespace strikeout {

std::vector<int> numbersOf(NumberSet set) {
    std::vector<int> numbers;
    numbers.reserve(static_cast<std::size_t>(countOf(set)));
    for (; set != 0; set &= set - 1) {
        numbers.push_back(std::countr_zero(set));
    }
    return numbers;
}

NumberSet setOf(std::span<const int> numbers) {
    NumberSet set = 0;
    for (int n : numbers) {
        set |= bitOf(n);
    }
    return set;
}

std::array<int, kMostRedsDrawn> sixOf(NumberSet set) {
    std::array<int, kMostRedsDrawn> six{};
    for (std::size_t i = 0; i < six.size() && set != 0; ++i, set &= set - 1) {
        six[i] = std::countr_zero(set);
    }
    return six;
}

SubsetRanks::SubsetRanks(int v, int k)
    : v_(v), k_(k), table_(static_cast<std::size_t>(v + 1) * kColumns, 0) {
    for (int p = 0; p <= v; ++p) {
        for (std::size_t i = 0; i < kColumns; ++i) {
            table_[static_cast<std::size_t>(p) * kColumns + i] = binomial(p, static_cast<int>(i));
        }
    }
}

NumberSet SubsetRanks::unrank(std::int64_t rank) const {
    NumberSet subset = 0;
    int p = v_ - 1;
    for (int i = k_; i >= 1; --i) {
        // The largest position p with C(p, i) <= rank is the i-th smallest element.
        while (binomial(p, i) > rank) {
            --p;
        }
        subset |= bitOf(p);
        rank -= binomial(p, i);
        --p;
    }
    return subset;
}

}  // namespace strikeout
