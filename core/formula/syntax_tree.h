#pragma once
// The parsed form of a formula: a tree of numbers, draw columns and operations.

#include <vector>

#include "core/formula/operation.h"

namespace strikeout {

struct SyntaxNode {
    enum class Kind { Number, Column, Operation };

    Kind kind = Kind::Number;
    double number = 0;        // Number
    int column = 0;           // Column: 0..5 红1..红6, 6 蓝, 7 期号
    OpCode op = OpCode::Add;  // Operation
    std::vector<SyntaxNode> operands;
};

}  // namespace strikeout
