#pragma once
// The parsed form of a formula: a tree of numbers, draw columns and operations.

#include <vector>

#include "core/formula/operation.h"

namespace strikeout {

struct SyntaxNode {
    enum class Kind { Number, Column, Operation };

    Kind kind = Kind::Number;
    double number = 0;  // Number
    int column = 0;     // Column: one of draw_columns (红1..红6, 蓝, 期号, 出1..出6, ...)
    int lag = 0;        // Column: read k draws before (x[k]); 0 is the draw itself
    OpCode op = OpCode::Add;  // Operation
    std::vector<SyntaxNode> operands;
};

}  // namespace strikeout
