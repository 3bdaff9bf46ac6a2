#pragma once
// How many of a search's candidates would pass its recent-run check by chance alone, and the
// words the red and blue pages say it in.
//
// Under chance a judged call is right with its own chance (chanceOfCall) whatever came before
// it, so a candidate's newest `count` calls are all right with the product of their chances.
// A number kill's and a pick's calls share one chance p: the expectation is exact,
// candidates × p^count (× (1 − p)^count for 连错). A tail kill's chance depends on its tail
// (four reds or three, two blues or one), so the product depends on which tails the formula
// calls; candidates × m^count, m the largest chance of one call being right (or, for 连错,
// wrong), is a bound the expectation cannot exceed, and it is told as such.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/prediction/formula_search.h"

namespace strikeout {

// The bound's words: "随机至多 E 条会通过".
inline constexpr const char* kPassesAtMostPrefix = "随机至多 ";

// The calls are judged by the numbers of `game`.
inline PassesByChance passesByChance(long long candidates, const SearchSettings& settings,
                                     const Game& game = kShuangseqiu) {
    const FormulaKind kind = settings.kind();
    if (kind == FormulaKind::Number) {
        return {expectedPassesByChance(candidates,
                                       chanceOfRight(game, settings.ball, settings.blueMode),
                                       settings.runKind, settings.count),
                false};
    }
    const CallRule rule =
        settings.rule(game).value_or(CallRule{settings.ball, BlueMode::SingleNumber, kind, &game});
    if (!rule.killsClass()) {
        return {expectedPassesByChance(candidates, chanceOfCall(rule, 1), settings.runKind,
                                       settings.count),
                false};
    }
    // The chance that makes a run of the wanted kind likeliest: the highest chance of being
    // right for 连对, the lowest for 连错.
    double most = chanceOfCall(rule, firstClassKey(rule));
    for (int key = firstClassKey(rule); key < firstClassKey(rule) + classCount(rule); ++key) {
        const double chance = chanceOfCall(rule, key);
        most = settings.runKind == RunKind::Right ? std::max(most, chance) : std::min(most, chance);
    }
    return {expectedPassesByChance(candidates, most, settings.runKind, settings.count), true};
}

// "随机约 2.3 条会通过" for the expectation (expectedPassesText); "随机至多 2.4 条会通过" for a
// bound, rounded up (one decimal below 100, whole above), so that it still holds as written.
inline std::string passesByChanceText(const PassesByChance& passes) {
    if (!passes.atMost) {
        return expectedPassesText(passes.count);
    }
    const bool small = passes.count < 100;
    const double shown = small ? std::ceil(passes.count * 10) / 10 : std::ceil(passes.count);
    char number[64];
    std::snprintf(number, sizeof number, small ? "%.1f" : "%.0f", shown);
    return std::string(kPassesAtMostPrefix) + number + analysis_messages::kExpectedPassesSuffix;
}

}  // namespace strikeout
