#pragma once
// The chance model: draws are independent and uniform (6 of 33 reds, 1 of 16 blues). A call is
// made from one draw for the next, so under chance every judged call is right with the same
// probability p0, whatever the formula: 27/33 for a red number, 15/16 for a blue number, 1/2
// for a blue odd/even or small/big class. Successive calls are then independent.

#include <optional>
#include <string>

#include "core/calls/call_rule.h"
#include "core/prediction/page_choices.h"

namespace strikeout {

// A call's chance of being right; blue without a mode is judged as a single number.
double chanceOfRight(Ball ball, std::optional<BlueMode> mode = BlueMode::SingleNumber);

// The numbers (or classes) a call can name, and how many of them the next draw holds: 33 and
// 6 for red, 16 and 1 for a blue number, 2 and 1 for a blue class.
struct KillUniverse {
    int size = 33;
    int drawn = 6;
};
KillUniverse killUniverse(Ball ball, std::optional<BlueMode> mode);

// How many of `candidates` would pass a search's recent-run check by chance alone: each passes
// "连对 ≥ c" with probability p0^c and "连错 ≥ c" with (1 − p0)^c.
double expectedPassesByChance(long long candidates, double p0, RunKind runKind, long long count);

// "随机约 2.3 条会通过": the expectation in words, one decimal below 100, whole above.
std::string expectedPassesText(double expected);

}  // namespace strikeout
