#pragma once
// The third stage: a syntax tree into column instructions. Constant parts are worked out once;
// an iif with a constant condition keeps only the branch it takes.

#include <memory>

#include "core/formula/program.h"
#include "core/formula/syntax_tree.h"

namespace strikeout {

std::shared_ptr<const Program> compileTree(SyntaxNode tree);

}  // namespace strikeout
