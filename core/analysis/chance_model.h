#pragma once
// The chance model: draws are independent and uniform (6 of 33 reds, 1 of 16 blues; the game's
// numbers: 5 of 35 and 2 of 12 in 大乐透). A call is made from one draw for the next, so under
// chance every judged call is right with the same probability p0, whatever the formula: 27/33
// for a red number, 15/16 for a blue number, 1/2 for a blue odd/even or small/big class (30/35
// and 10/12 in 大乐透). Successive calls are then independent.

#include <optional>
#include <string>
#include <vector>

#include "core/analysis/poisson_binomial.h"
#include "core/calls/call_rule.h"
#include "core/calls/judged_calls.h"
#include "core/prediction/page_choices.h"

namespace strikeout {

// A number kill's chance of being right; blue without a mode is judged as a single number.
double chanceOfRight(const Game& game, Ball ball,
                     std::optional<BlueMode> mode = BlueMode::SingleNumber);
inline double chanceOfRight(Ball ball, std::optional<BlueMode> mode = BlueMode::SingleNumber) {
    return chanceOfRight(kShuangseqiu, ball, mode);
}

// The accuracy formulas of the kind reach by chance alone, as the library's statistics count it
// (blue as single numbers; a tail kill's mean over the ten tails), in percent cut to two
// decimals: the search's threshold for the kind, so that "准确率 >" it asks for better than
// chance. 81.81 and 93.75 for number kills, 50.39 and 90 for tail kills, 18.18 and 6.25 for picks.
std::string chanceAccuracyText(const Game& game, Ball ball, FormulaKind kind);
inline std::string chanceAccuracyText(Ball ball, FormulaKind kind) {
    return chanceAccuracyText(kShuangseqiu, ball, kind);
}

// The chance of one call (as callOf makes it) being right, by the rule's kind, in the rule's
// game:
// - number kill: chanceOfRight of the colour and mode (27/33, 15/16, 1/2; 30/35, 10/12);
// - tail kill naming c of the colour's N numbers, of which k are drawn: C(N - c, k) / C(N, k)
//   (C(33 - c, 6) / C(33, 6) for red, (16 - c) / 16 for blue);
// - residue or block kill naming a class of c balls: the same as a tail kill of c balls;
// - pick: 6/33, 1/16, or 1/2 for a blue class (5/35, 2/12).
double chanceOfCall(const CallRule& rule, int call);

// The judged calls of `counts` grouped by their chance: one group for a number kill or a pick,
// two for a tail, residue or block kill (the `broad` calls and the rest).
std::vector<ChanceGroup> chanceGroups(const CallRule& rule, const CallCounts& counts);

// The mean of the judged calls' chances (for one group, its chance); the chance of a call of
// the rule when none was judged (a class kill: the mean over its classes).
double meanChance(const CallRule& rule, const CallCounts& counts);

// P(so many right calls or more) under chance: the exact upper tail of the Poisson-binomial
// distribution of the calls' chances (the binomial tail when they share one chance).
double rightCallsPValue(const CallRule& rule, const CallCounts& counts);

// Whether every call of the rule has the same chance (not a class kill): only then are the
// probabilities of the longest runs exact from the counts alone.
constexpr bool oneChancePerCall(const CallRule& rule) {
    return !rule.killsClass();
}

// The numbers (or classes) a call can name, and how many of them the next draw holds: 33 and
// 6 for red, 16 and 1 for a blue number, 2 and 1 for a blue class (the game's numbers: 35 and
// 5, 12 and 2 in 大乐透).
struct KillUniverse {
    int size = 0;
    int drawn = 0;
};
KillUniverse killUniverse(const Game& game, Ball ball, std::optional<BlueMode> mode);
inline KillUniverse killUniverse(Ball ball, std::optional<BlueMode> mode) {
    return killUniverse(kShuangseqiu, ball, mode);
}

// How many of `candidates` would pass a search's recent-run check by chance alone: each passes
// "连对 ≥ c" with probability p0^c and "连错 ≥ c" with (1 − p0)^c.
double expectedPassesByChance(long long candidates, double p0, RunKind runKind, long long count);

// "随机约 2.3 条会通过": the expectation in words, one decimal below 100, whole above.
std::string expectedPassesText(double expected);

}  // namespace strikeout
