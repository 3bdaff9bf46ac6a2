#pragma once
// The plain per-draw interpreter: walks the syntax tree for one draw, one operation at a time,
// stopping at the first step that fails. Slow and obvious on purpose: it is the reference the
// column evaluator is tested against, and it names the reason when a draw fails.

#include <cstddef>

#include "core/formula/draw_history.h"
#include "core/formula/operation.h"
#include "core/formula/syntax_tree.h"

namespace strikeout {

// The formula's value (before abs) on draw `index`, or the reason it fails there.
ScalarOutcome evaluateAtDraw(const SyntaxNode& tree, const DrawHistory& history, std::size_t index);

}  // namespace strikeout
