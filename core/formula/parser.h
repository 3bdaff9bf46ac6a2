#pragma once
// The second stage of reading a formula: tokens into a syntax tree (or a program directly), by
// the precedence of the formula language (the levels of operation_list.h).

#include <span>
#include <string_view>

#include "core/common/result.h"
#include "core/formula/formula.h"
#include "core/formula/lexer.h"
#include "core/formula/syntax_tree.h"

namespace strikeout {

// Fails with the position and a message a player understands.
Result<SyntaxNode> parseFormula(std::string_view formula);

// The program of `formula` as it stands (no mod rewrite), or null with `error` set: why it
// cannot be read, and where. compileFormula gives the same with the message composed.
ProgramPtr readProgram(std::string_view formula, ReadError& error);

// The column of a draw name (one of draw_columns; Latin letters in any case), or -1.
int columnOfName(std::string_view name);

// Every draw name of the language, in column order (the name table itself).
std::span<const std::string_view> drawColumnNames();

}  // namespace strikeout
