#pragma once
// The operators and functions of the formula language (listed once, in operation_list.h): its
// spelling, its number of operands, its plain per-draw meaning and the same meaning over a
// column of draws.

#include <cstddef>
#include <cstdint>

#include "core/formula/operation_list.h"

namespace strikeout {

#define STRIKEOUT_OPCODE(code, spelling, operands, syntax, scalar, kernel) code,
enum class OpCode : std::uint8_t { STRIKEOUT_OPERATIONS(STRIKEOUT_OPCODE) Count };
#undef STRIKEOUT_OPCODE

// How an operation is written (the forms are described in operation_list.h).
struct Syntax {
    enum class Form : std::uint8_t { Infix, Sign, Negation, Call, Chain };
    Form form = Form::Call;
    int level = 0;  // Infix: its binding level, 0 the loosest

    friend constexpr bool operator==(Syntax, Syntax) = default;
};

// The forms as the rows of operation_list.h name them.
namespace syntax {
constexpr Syntax infix(int level) {
    return {Syntax::Form::Infix, level};
}
inline constexpr Syntax sign{Syntax::Form::Sign};
inline constexpr Syntax negation{Syntax::Form::Negation};
inline constexpr Syntax call{Syntax::Form::Call};
inline constexpr Syntax chain{Syntax::Form::Chain};
}  // namespace syntax

// One step worked out for one draw: the value, or the reason it cannot be worked out.
struct ScalarOutcome {
    double value = 0;
    const char* error = nullptr;  // one of formula_messages, null when fine
};

// Operands in order (one, two or three of them).
using ScalarFn = ScalarOutcome (*)(const double* operands);

// r[i] = op(a[i], b[i], c[i]) for i < n; unused operands may be null. A draw on which the step
// fails, or whose operand already failed, gets NaN, so one test at the end finds every failure.
// r never overlaps an operand.
using ColumnKernel = void (*)(double* r, const double* a, const double* b, const double* c,
                              std::size_t n);

struct Operation {
    OpCode code;
    const char* name;  // as a player writes it: "+", "mod", "abs"
    int arity;
    Syntax syntax;
    ScalarFn scalar;  // the plain definition: the reference for the column form
    ColumnKernel kernel;
};

const Operation& operation(OpCode code);

// Draws processed together by the column kernels: small enough for the cache, large enough
// that each loop runs long.
inline constexpr std::size_t kBlockSize = 512;

}  // namespace strikeout
