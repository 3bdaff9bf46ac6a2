#pragma once
// Every operator and function of the formula language, written once. Each row is
//   X(code, spelling, operands, syntax, scalar, kernel)
// code: the OpCode; spelling: as a player writes it ("+", "mod", "abs"; Latin letters in any
// case); operands: how many; syntax: how it is written (below); scalar: its per-draw definition
// in operation.cpp (the reference); kernel: its column form (column_kernels.h).
//
// syntax (the grammar in parser.cpp gives each form its place):
//   syntax::infix(n)   a op b, at binding level n: 0 binds loosest, 6 is the tightest of the
//                      plain levels, and every level is left-associative. Level 7 binds more
//                      tightly than the signs, and its right operand may carry signs of its own
//                      (-2^2 is -4, 2^-1 is 0.5).
//   syntax::sign       op a, before any operand (a "+" there changes nothing)
//   syntax::negation   op a where a comparison may begin, with a whole comparison as a
//                      (not a = b is not (a = b))
//   syntax::call       name(a, …) with exactly `operands` arguments; one spelling may have a
//                      row for each number of arguments (round)
//   syntax::chain      name(a, b, …): two or more arguments, folded from the left
//                      (max(a, b, c) is max(max(a, b), c))
//
// The OpCode enum, the kernels' declarations, the operations table, the lexer's symbols and
// keywords, the parser's operator and function tables and the list of functions in the message
// for an unknown name are all made from this list, so a new operation is one row here plus its
// two definitions. (The back-test's 32-bit whole-number path, whole_run.cpp, takes only the
// operations it knows; any other sends a formula down the path of doubles.)

#define STRIKEOUT_OPERATIONS(X)                                                     \
    X(Negate, "-", 1, syntax::sign, negate, negateColumn)                           \
    X(Power, "^", 2, syntax::infix(7), power, powerColumn)                          \
    X(Multiply, "*", 2, syntax::infix(6), multiply, multiplyColumn)                 \
    X(Divide, "/", 2, syntax::infix(6), divide, divideColumn)                       \
    X(IntegerDivide, "\\", 2, syntax::infix(5), integerDivide, integerDivideColumn) \
    X(Modulo, "mod", 2, syntax::infix(4), modulo, moduloColumn)                     \
    X(Add, "+", 2, syntax::infix(3), add, addColumn)                                \
    X(Subtract, "-", 2, syntax::infix(3), subtract, subtractColumn)                 \
    X(Equal, "=", 2, syntax::infix(2), equal, equalColumn)                          \
    X(NotEqual, "<>", 2, syntax::infix(2), notEqual, notEqualColumn)                \
    X(Less, "<", 2, syntax::infix(2), less, lessColumn)                             \
    X(Greater, ">", 2, syntax::infix(2), greater, greaterColumn)                    \
    X(LessEqual, "<=", 2, syntax::infix(2), lessEqual, lessEqualColumn)             \
    X(GreaterEqual, ">=", 2, syntax::infix(2), greaterEqual, greaterEqualColumn)    \
    X(Not, "not", 1, syntax::negation, bitNot, notColumn)                           \
    X(And, "and", 2, syntax::infix(1), bitAnd, andColumn)                           \
    X(Or, "or", 2, syntax::infix(0), bitOr, orColumn)                               \
    X(Abs, "abs", 1, syntax::call, absolute, absColumn)                             \
    X(Int, "int", 1, syntax::call, intPart, intColumn)                              \
    X(Fix, "fix", 1, syntax::call, fixPart, fixColumn)                              \
    X(Sgn, "sgn", 1, syntax::call, sign, sgnColumn)                                 \
    X(Sqr, "sqr", 1, syntax::call, squareRoot, sqrColumn)                           \
    X(Exp, "exp", 1, syntax::call, exponential, expColumn)                          \
    X(Log, "log", 1, syntax::call, logarithm, logColumn)                            \
    X(Sin, "sin", 1, syntax::call, sine, sinColumn)                                 \
    X(Cos, "cos", 1, syntax::call, cosine, cosColumn)                               \
    X(Tan, "tan", 1, syntax::call, tangent, tanColumn)                              \
    X(Atn, "atn", 1, syntax::call, arcTangent, atnColumn)                           \
    X(Round, "round", 1, syntax::call, roundWhole, roundColumn)                     \
    X(RoundDigits, "round", 2, syntax::call, roundDigits, roundDigitsColumn)        \
    X(Iif, "iif", 3, syntax::call, choose, iifColumn)                               \
    X(DigitSum, "数字和", 1, syntax::call, sumOfDigits, digitSumColumn)             \
    X(LastDigit, "尾", 1, syntax::call, lastDigit, lastDigitColumn)                 \
    X(TensDigit, "头", 1, syntax::call, tensDigit, tensDigitColumn)                 \
    X(Max, "max", 2, syntax::chain, larger, maxColumn)                              \
    X(Min, "min", 2, syntax::chain, smaller, minColumn)

// Other spellings of an operation, read exactly as the row of `code` is:
//   ALIAS(code, spelling)
// An alias of a function is listed right after it in the message for an unknown name.
#define STRIKEOUT_ALIASES(ALIAS) \
    ALIAS(Equal, "==")           \
    ALIAS(NotEqual, "!=")        \
    ALIAS(Iif, "if")
