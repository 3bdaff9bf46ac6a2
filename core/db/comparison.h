#pragma once
// How a stored statistic is compared with a threshold (the search criteria's signs).

namespace strikeout {

enum class Comparison { Greater, Less, Equal };

// Whether a value meets its threshold under a sign, as the stored-statistics filter compares.
constexpr bool satisfies(double value, Comparison sign, double threshold) {
    switch (sign) {
        case Comparison::Greater:
            return value > threshold;
        case Comparison::Less:
            return value < threshold;
        case Comparison::Equal:
            return value == threshold;
    }
    return false;
}

}  // namespace strikeout
