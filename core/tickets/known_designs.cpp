#include "core/tickets/known_designs.h"

#include <algorithm>
#include <array>

namespace strikeout {

std::vector<NumberSet> steinerSystem5612() {
    // The right half of the generator [I6 | A] over GF(3): a zero diagonal, ones in the first row
    // and column, and the quadratic residue pattern of GF(5) (1 and 4 squares, 2 and 3 not) in
    // the rest, row i holding 0 1 2 2 1 shifted i places.
    constexpr std::array<std::array<int, 6>, 6> kRight = {{
        {0, 1, 1, 1, 1, 1},
        {1, 0, 1, 2, 2, 1},
        {1, 1, 0, 1, 2, 2},
        {1, 2, 1, 0, 1, 2},
        {1, 2, 2, 1, 0, 1},
        {1, 1, 2, 2, 1, 0},
    }};
    std::vector<NumberSet> supports;
    std::array<int, 6> coefficients{};
    for (int word = 0; word < 729; ++word) {  // every combination of the six rows, 3^6
        for (int i = 0, rest = word; i < 6; ++i, rest /= 3) {
            coefficients[static_cast<std::size_t>(i)] = rest % 3;
        }
        NumberSet support = 0;
        for (int position = 0; position < 12; ++position) {
            int value = 0;
            for (int i = 0; i < 6; ++i) {
                const int entry = position < 6 ? (position == i ? 1 : 0)
                                               : kRight[static_cast<std::size_t>(i)]
                                                       [static_cast<std::size_t>(position - 6)];
                value += coefficients[static_cast<std::size_t>(i)] * entry;
            }
            if (value % 3 != 0) {
                support |= bitOf(position);
            }
        }
        if (countOf(support) == 6) {
            supports.push_back(support);
        }
    }
    // A word and its negative share a support.
    std::sort(supports.begin(), supports.end());
    supports.erase(std::unique(supports.begin(), supports.end()), supports.end());
    return supports;
}

std::vector<NumberSet> steinerSystem4511() {
    const NumberSet last = bitOf(11);
    std::vector<NumberSet> blocks;
    for (NumberSet block : steinerSystem5612()) {
        if ((block & last) != 0) {
            blocks.push_back(block & ~last);
        }
    }
    return blocks;
}

std::vector<NumberSet> projectivePlane4() {
    constexpr int kPoints = 21;
    constexpr int kDifferenceSet[] = {0, 1, 4, 14, 16};
    std::vector<NumberSet> lines;
    for (int shift = 0; shift < kPoints; ++shift) {
        NumberSet line = 0;
        for (int d : kDifferenceSet) {
            line |= bitOf((d + shift) % kPoints);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<NumberSet> affinePlane5() {
    constexpr int kOrder = 5;
    const auto point = [](int x, int y) { return bitOf(x * kOrder + y); };
    std::vector<NumberSet> lines;
    for (int slope = 0; slope < kOrder; ++slope) {  // y = slope * x + intercept
        for (int intercept = 0; intercept < kOrder; ++intercept) {
            NumberSet line = 0;
            for (int x = 0; x < kOrder; ++x) {
                line |= point(x, (slope * x + intercept) % kOrder);
            }
            lines.push_back(line);
        }
    }
    for (int x = 0; x < kOrder; ++x) {  // the vertical lines
        NumberSet line = 0;
        for (int y = 0; y < kOrder; ++y) {
            line |= point(x, y);
        }
        lines.push_back(line);
    }
    return lines;
}

std::optional<KnownDesign> knownCovering(int v, int k, int t) {
    if (k == 6 && v == 12 && t == 5) {
        return KnownDesign{steinerSystem5612(),
                           "Steiner 系统 S(5,6,12)（三元 Golay 码的 6 重码字）"};
    }
    if (k == 5 && v == 11 && t == 4) {
        return KnownDesign{steinerSystem4511(), "Steiner 系统 S(4,5,11)（S(5,6,12) 的导出设计）"};
    }
    if (k == 5 && v == 21 && t == 2) {
        return KnownDesign{projectivePlane4(), "4 阶射影平面 S(2,5,21)（模 21 的差集）"};
    }
    if (k == 5 && v == 25 && t == 2) {
        return KnownDesign{affinePlane5(), "5 阶仿射平面 S(2,5,25)"};
    }
    return std::nullopt;
}

}  // namespace strikeout
