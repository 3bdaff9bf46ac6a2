#pragma once
// The second stage of reading a formula: tokens into a syntax tree, by the precedence of the
// formula language (the table of levels in parser.cpp).

#include <span>
#include <string_view>

#include "core/common/result.h"
#include "core/formula/syntax_tree.h"

namespace strikeout {

// Fails with the position and a message a player understands.
Result<SyntaxNode> parseFormula(std::string_view formula);

// The column of a draw name (one of draw_columns; Latin letters in any case), or -1.
int columnOfName(std::string_view name);

// Every draw name of the language, in column order (the name table itself).
std::span<const std::string_view> drawColumnNames();

}  // namespace strikeout
