#pragma once
// The plain per-draw interpreter: walks the syntax tree for one draw, one operation at a time,
// stopping at the first step that fails. Slow and obvious on purpose: it is the reference the
// column evaluator is tested against, and it names the reason when a draw fails.

#include <cstddef>
#include <string>

#include "core/formula/operation.h"
#include "core/formula/syntax_tree.h"
#include "core/history/draw_history.h"

namespace strikeout {

// The formula's value (before abs) on draw `index`, or the reason it fails there. A name read
// k draws before (x[k]) reads draw index + k, which must lie in the history. When the reason is
// a value that a draw lacks (formula_messages::kNoDrawnOrder, kNoDate), `lacking` receives the
// index of that draw.
ScalarOutcome evaluateAtDraw(const SyntaxNode& tree, const DrawHistory& history, std::size_t index,
                             std::size_t* lacking = nullptr);

// Whether the outcome is no call rather than a value or a failure: the value 无, a last year's
// draw the history does not hold (x[去年]), a drawn order the draw lacks.
bool makesNoCall(const ScalarOutcome& outcome);

// Why draw `index` makes no call, "期号 X 公式得数为无", "期号 X 的去年同期不在开奖记录里" or
// "期号 Y 没有出球顺序" (Y the draw that lacks it), followed by "，公式在这一期不给出号码"; empty
// when it makes a call (or fails).
std::string noCallMessageAt(const SyntaxNode& tree, const DrawHistory& history, std::size_t index);

// What the player is told when the formula fails on draw `index`: "期号 X：reason", or
// "期号 Y 没有出球顺序" naming the draw Y that lacks the value.
std::string failureMessageAt(const SyntaxNode& tree, const DrawHistory& history, std::size_t index);

}  // namespace strikeout
