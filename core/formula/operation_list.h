#pragma once
// Every operator and function of the formula language, written once. Each row is
//   X(code, spelling, operands, scalar, kernel)
// code: the OpCode; spelling: as a player writes it ("+", "mod", "abs"); operands: how many;
// scalar: its per-draw definition in operation.cpp (the reference); kernel: its column form
// (column_kernels.h). The enum, the kernels' declarations and the operations table are all
// made from this list, so a new operation is one row here plus its two definitions.

#define STRIKEOUT_OPERATIONS(X)                                   \
    X(Negate, "-", 1, negate, negateColumn)                       \
    X(Power, "^", 2, power, powerColumn)                          \
    X(Multiply, "*", 2, multiply, multiplyColumn)                 \
    X(Divide, "/", 2, divide, divideColumn)                       \
    X(IntegerDivide, "\\", 2, integerDivide, integerDivideColumn) \
    X(Modulo, "mod", 2, modulo, moduloColumn)                     \
    X(Add, "+", 2, add, addColumn)                                \
    X(Subtract, "-", 2, subtract, subtractColumn)                 \
    X(Equal, "=", 2, equal, equalColumn)                          \
    X(NotEqual, "<>", 2, notEqual, notEqualColumn)                \
    X(Less, "<", 2, less, lessColumn)                             \
    X(Greater, ">", 2, greater, greaterColumn)                    \
    X(LessEqual, "<=", 2, lessEqual, lessEqualColumn)             \
    X(GreaterEqual, ">=", 2, greaterEqual, greaterEqualColumn)    \
    X(Not, "not", 1, bitNot, notColumn)                           \
    X(And, "and", 2, bitAnd, andColumn)                           \
    X(Or, "or", 2, bitOr, orColumn)                               \
    X(Abs, "abs", 1, absolute, absColumn)                         \
    X(Int, "int", 1, intPart, intColumn)                          \
    X(Fix, "fix", 1, fixPart, fixColumn)                          \
    X(Sgn, "sgn", 1, sign, sgnColumn)                             \
    X(Sqr, "sqr", 1, squareRoot, sqrColumn)                       \
    X(Exp, "exp", 1, exponential, expColumn)                      \
    X(Log, "log", 1, logarithm, logColumn)                        \
    X(Sin, "sin", 1, sine, sinColumn)                             \
    X(Cos, "cos", 1, cosine, cosColumn)                           \
    X(Tan, "tan", 1, tangent, tanColumn)                          \
    X(Atn, "atn", 1, arcTangent, atnColumn)                       \
    X(Round, "round", 1, roundWhole, roundColumn)                 \
    X(RoundDigits, "round", 2, roundDigits, roundDigitsColumn)    \
    X(Iif, "iif", 3, choose, iifColumn)                           \
    X(DigitSum, "数字和", 1, sumOfDigits, digitSumColumn)         \
    X(LastDigit, "尾", 1, lastDigit, lastDigitColumn)             \
    X(TensDigit, "头", 1, tensDigit, tensDigitColumn)             \
    X(Max, "max", 2, larger, maxColumn)                           \
    X(Min, "min", 2, smaller, minColumn)
