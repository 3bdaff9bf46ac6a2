#include "core/analysis/chance_model.h"

#include <cmath>
#include <cstdio>

#include "core/analysis/analysis_messages.h"

namespace strikeout {

double chanceOfRight(Ball ball, std::optional<BlueMode> mode) {
    const KillUniverse universe = killUniverse(ball, mode);
    return static_cast<double>(universe.size - universe.drawn) / universe.size;
}

KillUniverse killUniverse(Ball ball, std::optional<BlueMode> mode) {
    if (ball == Ball::Red) {
        return {33, 6};
    }
    if (mode && *mode != BlueMode::SingleNumber) {
        return {2, 1};
    }
    return {16, 1};
}

double expectedPassesByChance(long long candidates, double p0, RunKind runKind, long long count) {
    const double each =
        std::pow(runKind == RunKind::Right ? p0 : 1 - p0, static_cast<double>(count));
    return static_cast<double>(candidates) * each;
}

std::string expectedPassesText(double expected) {
    char number[64];
    std::snprintf(number, sizeof number, expected < 100 ? "%.1f" : "%.0f", expected);
    return std::string(analysis_messages::kExpectedPassesPrefix) + number +
           analysis_messages::kExpectedPassesSuffix;
}

}  // namespace strikeout
