#include "core/formula/reference_evaluator.h"

#include <array>

namespace strikeout {

ScalarOutcome evaluateAtDraw(const SyntaxNode& tree, const DrawHistory& history,
                             std::size_t index) {
    switch (tree.kind) {
        case SyntaxNode::Kind::Number:
            return {tree.number, nullptr};
        case SyntaxNode::Kind::Column:
            return {history.column(tree.column)[index], nullptr};
        case SyntaxNode::Kind::Operation:
            break;
    }
    if (tree.op == OpCode::Iif) {
        const ScalarOutcome condition = evaluateAtDraw(tree.operands[0], history, index);
        if (condition.error != nullptr) {
            return condition;
        }
        return evaluateAtDraw(tree.operands[condition.value != 0 ? 1 : 2], history, index);
    }
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < tree.operands.size(); ++i) {
        const ScalarOutcome operand = evaluateAtDraw(tree.operands[i], history, index);
        if (operand.error != nullptr) {
            return operand;
        }
        values[i] = operand.value;
    }
    return operation(tree.op).scalar(values.data());
}

}  // namespace strikeout
