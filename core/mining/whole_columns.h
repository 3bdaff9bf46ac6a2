#pragma once
// The mined operations (+ - * \ mod, each with or without abs) over columns whose every value is
// a whole number or NaN (a draw that failed), and the calls such a column makes. Every draw name
// of the history holds whole numbers, the constants are whole, and the five operations keep
// them whole, so a mined formula's values are whole: \ and mod need no rounding of their
// operands, and their quotient is exact by a quicker route than the general kernels take. The
// results are those of the general column kernels (column_kernels.h) and folds
// (fold_columns.h) on the same values: a draw fails on the same operations (a zero divisor, an
// operand of 2^53 or more), and every call is the same.
//
// An operand is a column (a) and a column or a constant (b); `constantLeft` makes the constant
// the left operand. Built for several CPU targets and chosen at run time.

#include <cstddef>
#include <cstdint>

namespace strikeout {

enum class WholeOperation : std::uint8_t { Add, Subtract, Multiply, IntegerDivide, Modulo };

// How a step reads its operands.
enum class WholeForm : std::uint8_t {
    Columns,        // a[i] op b[i]
    ConstantRight,  // a[i] op c
    ConstantLeft,   // c op a[i]
};

// r[i] = op(a[i], b[i] or c), |…| when `absolute`.
using WholeKernel = void (*)(double* r, const double* a, const double* b, double c, std::size_t n);
WholeKernel wholeKernel(WholeOperation operation, WholeForm form, bool absolute);

// r[i] = |a[i]|.
void wholeAbsolute(double* r, const double* a, const double* b, double c, std::size_t n);

// The calls of n whole values: |v| modulo `top` (1 <= top <= 255), where a remainder of 0 calls
// `top` itself unless `zeroCallsZero` (tail digits: top 10, 0..9). noCall (null: none) marks the
// draws that make no call: their value counts as 0. False when some other value is not a finite
// number (the formula failed on that draw); the calls are then incomplete.
bool wholeCalls(const double* values, std::size_t n, const std::uint8_t* noCall, int top,
                bool zeroCallsZero, std::uint8_t* calls);

// The bits set among the first n of `bits` (every later bit of the last word clear), counted
// with the CPU's own instruction where it has one.
std::size_t bitsSet(const std::uint64_t* bits, std::size_t n);

}  // namespace strikeout
