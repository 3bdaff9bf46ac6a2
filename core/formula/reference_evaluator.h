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

// What the player is told when the formula fails on draw `index`: "期号 X：reason", or
// "期号 Y 没有出球顺序" naming the draw Y that lacks the value.
std::string failureMessageAt(const SyntaxNode& tree, const DrawHistory& history, std::size_t index);

}  // namespace strikeout
