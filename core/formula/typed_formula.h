#pragma once
// Which formula texts read "%" as mod: decided here, and only here.
//
// "%" is the player's shorthand for mod. A formula text that a player typed, or that the library
// holds, is read through typedFormula(): full-width forms become plain ones ("红１＋红２" is
// "红1+红2", half_width.h) and every "%" becomes " mod " (modRewrite). The text that comes out is
// the formula's own text from then on: the library stores it, result lists hold it, and it is
// what is shown. It is never rewritten again (a second pass would change nothing, as it holds no
// "%" and no full-width form). compileFormula reads full-width forms as plain ones too, so a
// formula computed as it stands reads as typed; it leaves "%" alone.
//
// Texts read through typedFormula / compileTypedFormula:
//   - a formula verified or added on the formula page, and the formulas of `strikeout-cli
//     backtest` (backtestFormula);
//   - the library's stored formulas: verify-all and bringing statistics forward (verifyAll,
//     verifyStored), the library-vs-chance view (backtestFormula), the strategy back-test, and
//     the candidates of a search (formula_search), whose rewritten texts fill the result list;
//   - the formulas a mining run adds to the library (backtestFormula; they hold no "%");
//   - the lines of a list file, when an import checks that each is a formula (the lines
//     themselves are kept as they stand);
//   - the formula named in a back-test report line or JSON object when it was rejected.
// Texts read as they stand (compileFormula):
//   - the result list's formulas when computing calls, on the red and blue pages and in
//     `strikeout-cli compute`: a search put them there rewritten already, and an imported line
//     is taken as it stands, so a "%" in it fails there;
//   - the formulas a mining run builds from the grammar, which hold no "%".

#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/formula/formula.h"

namespace strikeout {

// The text the engine reads for a formula as a player typed it or as the library holds it.
std::string typedFormula(std::string_view typed);
// The same, appended to `out` (no text of its own is made when there is no "%").
void appendTypedFormula(std::string& out, std::string_view typed);

// A typed formula read and compiled: its text as read (typedFormula) and its program.
struct TypedProgram {
    std::string text;
    ProgramPtr program;
};
// Fails with the message for a formula that cannot be read; its place ("第 N 个字符处：") counts
// the characters of the typed text, each "%" (or "％") one character.
Result<TypedProgram> compileTypedFormula(std::string_view typed);

}  // namespace strikeout
