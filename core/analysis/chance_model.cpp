#include "core/analysis/chance_model.h"

#include <cmath>
#include <cstdio>

#include "core/analysis/analysis_messages.h"
#include "core/common/number_text.h"

namespace strikeout {

double chanceOfRight(const Game& game, Ball ball, std::optional<BlueMode> mode) {
    const KillUniverse universe = killUniverse(game, ball, mode);
    return static_cast<double>(universe.size - universe.drawn) / universe.size;
}

namespace {

// The chance of a tail kill of `balls` of the colour's numbers being right: none of them among
// the drawn ones, C(N - balls, k) / C(N, k) (each count exact in a double).
double tailChance(const Game& game, Ball ball, int balls) {
    const KillUniverse universe = killUniverse(game, ball, BlueMode::SingleNumber);
    return static_cast<double>(binomial(universe.size - balls, universe.drawn)) /
           static_cast<double>(binomial(universe.size, universe.drawn));
}

// A class of each size of a class kill: the largest and the smallest.
int broadClass(const CallRule& rule) {
    for (int key = firstClassKey(rule); key < firstClassKey(rule) + classCount(rule); ++key) {
        if (classSize(rule, key) == largestClass(rule)) {
            return key;
        }
    }
    return firstClassKey(rule);
}
int narrowClass(const CallRule& rule) {
    for (int key = firstClassKey(rule); key < firstClassKey(rule) + classCount(rule); ++key) {
        if (classSize(rule, key) == smallestClass(rule)) {
            return key;
        }
    }
    return firstClassKey(rule);
}

}  // namespace

double chanceOfCall(const CallRule& rule, int call) {
    const std::optional<BlueMode> mode = rule.blueMode;
    const Game& game = *rule.game;
    if (rule.byTail()) {
        return tailChance(game, rule.ball, tailBallCount(game, rule.ball, call % 10));
    }
    if (rule.killsClass()) {
        return tailChance(game, rule.ball, classSize(rule, call));
    }
    if (rule.picks()) {
        return 1.0 - chanceOfRight(game, rule.ball, mode);
    }
    return chanceOfRight(game, rule.ball, mode);
}

std::vector<ChanceGroup> chanceGroups(const CallRule& rule, const CallCounts& counts) {
    if (!rule.killsClass()) {
        return {{chanceOfCall(rule, 1), counts.judged}};
    }
    return {{chanceOfCall(rule, broadClass(rule)), counts.broad},
            {chanceOfCall(rule, narrowClass(rule)), counts.judged - counts.broad}};
}

double meanChance(const CallRule& rule, const CallCounts& counts) {
    if (counts.judged == 0) {
        if (!rule.killsClass()) {
            return chanceOfCall(rule, 1);
        }
        double sum = 0;
        for (int key = firstClassKey(rule); key < firstClassKey(rule) + classCount(rule); ++key) {
            sum += chanceOfCall(rule, key);
        }
        return sum / classCount(rule);
    }
    double sum = 0;
    for (const ChanceGroup& group : chanceGroups(rule, counts)) {
        sum += group.chance * static_cast<double>(group.calls);
    }
    return sum / counts.judged;
}

std::string chanceAccuracyText(const Game& game, Ball ball, FormulaKind kind) {
    const CallRule rule{ball, BlueMode::SingleNumber, kind, &game};
    // Cut, not rounded: 27/33 is 81.818..., and "> 81.81" lets a formula just at chance pass.
    // The small allowance keeps a chance such as 0.9 from losing its last cent to rounding.
    const double cents = std::floor(meanChance(rule, CallCounts{}) * 10000 + 1e-6);
    return realText(cents / 100);
}

double rightCallsPValue(const CallRule& rule, const CallCounts& counts) {
    const std::vector<ChanceGroup> groups = chanceGroups(rule, counts);
    return poissonBinomialUpperTail(groups, counts.right);
}

KillUniverse killUniverse(const Game& game, Ball ball, std::optional<BlueMode> mode) {
    if (ball == Ball::Red) {
        return {game.reds, game.redsDrawn};
    }
    if (mode && *mode != BlueMode::SingleNumber) {
        return {2, 1};
    }
    return {game.blues, game.bluesDrawn};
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
