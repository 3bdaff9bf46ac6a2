#pragma once
// The formula engine, as the rest of the program uses it.
//
// A formula is an arithmetic expression over a draw (红1..红6, 蓝, 期号, its drawn order, date and
// statistics) and the draws before it (蓝[1]). It is compiled once by
// our own parser — never spliced into SQL — and evaluated over whole columns of the draw
// history. Its absolute value, folded into 1..33 or 1..16, is the number it calls: a number
// expected NOT to come up in the following draw.
//
// Programs are immutable and may be shared by threads. Errors are values (Result), with a
// message a player understands (and, for parse errors, the position).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/history/draw_history.h"

namespace strikeout {

class Program;
using ProgramPtr = std::shared_ptr<const Program>;

// Every "%" becomes " mod ", from the left, without limit ("红1%%2" -> "红1 mod  mod 2"). Which
// texts are rewritten is decided in typed_formula.h: the program calls typedFormula there.
std::string modRewrite(std::string_view formula);

// Parses and compiles a formula as it stands (no mod rewrite: compileTypedFormula applies it).
Result<ProgramPtr> compileFormula(std::string_view formula);

// How many draws, newest first, the formula has a value on: all but the oldest k of the
// history when it reads a name k draws before (蓝[k]). The others make no call.
std::size_t drawsWithValue(const Program& program, const DrawHistory& history);

// A draw makes no call either when the formula reads the drawn order (出k on that draw, 出k[n]
// on the draw n before it) of a draw that lacks it, when its value there is 无 (any operation or
// comparison with 无 is 无, and so is an iif on it), or when it reads x[去年] and the history does
// not hold last year's draw, as the oldest draws make none for names of earlier draws. Such a draw
// is left out of every record of calls: it is not judged and counts in no denominator, and a run
// passes over it (core/calls). noCall[k] is 1 for draw first + k of [first, first + count) when it
// makes no call; empty when every draw of the range makes one (always so on a history where every
// draw has its drawn order).
std::vector<std::uint8_t> noCallDraws(const Program& program, const DrawHistory& history,
                                      std::size_t first, std::size_t count);

// Why draw `index` makes no call: "期号 Y 没有出球顺序，公式在这一期不给出号码", Y being the draw
// whose drawn order the formula reads there; "期号 X 公式得数为无，…"; "期号 X 的去年同期不在开奖
// 记录里，…"; empty when the draw makes a call.
std::string noCallReason(const Program& program, const DrawHistory& history, std::size_t index);

// abs(formula) for draws [first, first + count) of the history, newest first. Fails when the
// range leaves the draws with a value or the formula fails on any draw of it that makes a call
// (division or mod by zero, sqr or log out of range, a value that is not finite, a date the
// draw lacks); a draw that makes no call has the value 0, which means nothing.
Result<std::vector<double>> evaluateFormula(const Program& program, const DrawHistory& history,
                                            std::size_t first, std::size_t count);

// The whole part of a non-negative value; a fraction above 0.999999999999 counts as the next
// whole number (6.9999999999995 -> 7, 6.99 -> 6).
std::int64_t wholePartWithAllowance(double value);
// The last digit (0..9) of the whole part with the allowance, exact for any finite value.
int wholePartTail(double value);
// The whole part with no allowance (6.9999999999995 -> 6).
std::int64_t wholePartCut(double value);

// n mod top with 0 read as top (n > top only is reduced): the fold of a whole part into a
// game's numbers 1..top.
int foldNumber(std::int64_t n, int top);
// The same into 双色球's numbers: n mod 33 with 0 read as 33; n mod 16 with 0 read as 16.
int redFold(std::int64_t n);
int blueFold(std::int64_t n);

// What makes a call right or wrong, and the judged-calls column, are in core/calls.

}  // namespace strikeout
