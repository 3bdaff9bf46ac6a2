#include "core/analysis/chance_model.h"

#include <cmath>
#include <cstdio>

#include "core/analysis/analysis_messages.h"
#include "core/common/number_text.h"

namespace strikeout {

double chanceOfRight(Ball ball, std::optional<BlueMode> mode) {
    const KillUniverse universe = killUniverse(ball, mode);
    return static_cast<double>(universe.size - universe.drawn) / universe.size;
}

namespace {

// C(n, 6), exactly in a double for n <= 33.
double sixOf(int n) {
    double c = 1;
    for (int k = 0; k < 6; ++k) {
        c = c * (n - k) / (k + 1);
    }
    return c;
}

// The chance of a tail kill of `balls` balls of the colour being right.
double tailChance(Ball ball, int balls) {
    return ball == Ball::Red ? sixOf(33 - balls) / sixOf(33) : (16.0 - balls) / 16.0;
}

// A tail digit of each group: a broad one (1) and a narrow one (9).
constexpr int kBroadTail = 1;
constexpr int kNarrowTail = 9;

}  // namespace

double chanceOfCall(const CallRule& rule, int call) {
    const std::optional<BlueMode> mode = rule.blueMode;
    switch (rule.kind) {
        case FormulaKind::Tail:
            return tailChance(rule.ball, tailBallCount(rule.ball, call % 10));
        case FormulaKind::Pick:
            return 1.0 - chanceOfRight(rule.ball, mode);
        case FormulaKind::Number:
            break;
    }
    return chanceOfRight(rule.ball, mode);
}

std::vector<ChanceGroup> chanceGroups(const CallRule& rule, const CallCounts& counts) {
    if (!rule.byTail()) {
        return {{chanceOfCall(rule, 1), counts.judged}};
    }
    return {{chanceOfCall(rule, kBroadTail), counts.broad},
            {chanceOfCall(rule, kNarrowTail), counts.judged - counts.broad}};
}

double meanChance(const CallRule& rule, const CallCounts& counts) {
    if (counts.judged == 0) {
        if (!rule.byTail()) {
            return chanceOfCall(rule, 1);
        }
        double sum = 0;
        for (int d = 0; d < 10; ++d) {
            sum += chanceOfCall(rule, d);
        }
        return sum / 10;
    }
    double sum = 0;
    for (const ChanceGroup& group : chanceGroups(rule, counts)) {
        sum += group.chance * static_cast<double>(group.calls);
    }
    return sum / counts.judged;
}

std::string chanceAccuracyText(Ball ball, FormulaKind kind) {
    const CallRule rule{ball, BlueMode::SingleNumber, kind};
    // Cut, not rounded: 27/33 is 81.818..., and "> 81.81" lets a formula just at chance pass.
    // The small allowance keeps a chance such as 0.9 from losing its last cent to rounding.
    const double cents = std::floor(meanChance(rule, CallCounts{}) * 10000 + 1e-6);
    return realText(cents / 100);
}

double rightCallsPValue(const CallRule& rule, const CallCounts& counts) {
    const std::vector<ChanceGroup> groups = chanceGroups(rule, counts);
    return poissonBinomialUpperTail(groups, counts.right);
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
