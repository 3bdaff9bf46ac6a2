#include "core/formula/reference_evaluator.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/formula/formula_messages.h"

namespace strikeout {
namespace {

namespace msg = formula_messages;

// Why a draw has no value in a column (NaN there).
const char* missingReason(int column) {
    if (draw_columns::readsLastYear(column)) {
        column = draw_columns::baseColumn(column);
    }
    if (column >= draw_columns::kDrawnOrder &&
        column < draw_columns::kDrawnOrder + kMostRedsDrawn) {
        return msg::kNoDrawnOrder;
    }
    return msg::kNoDate;
}

}  // namespace

ScalarOutcome evaluateAtDraw(const SyntaxNode& tree, const DrawHistory& history, std::size_t index,
                             std::size_t* lacking) {
    switch (tree.kind) {
        case SyntaxNode::Kind::Number:
            // 无 is the one number that is not one: every part that uses it is 无.
            if (std::isnan(tree.number)) {
                return {0, msg::kNone};
            }
            return {tree.number, nullptr};
        case SyntaxNode::Kind::Column: {
            std::size_t at = index + static_cast<std::size_t>(tree.lag);
            if (at >= history.size()) {
                return {0, msg::kOutsideHistory};
            }
            if (draw_columns::readsLastYear(tree.column)) {
                const auto lastYear = history.lastYearOf(at);
                if (!lastYear) {
                    return {0, msg::kNoLastYear};
                }
                at = *lastYear;  // a value that draw lacks is named with it
            }
            const double value = history.column(draw_columns::baseColumn(tree.column))[at];
            if (std::isnan(value)) {
                if (lacking != nullptr) {
                    *lacking = at;
                }
                return {0, missingReason(tree.column)};
            }
            return {value, nullptr};
        }
        case SyntaxNode::Kind::Operation:
            break;
    }
    if (tree.op == OpCode::Iif) {
        const ScalarOutcome condition = evaluateAtDraw(tree.operands[0], history, index, lacking);
        if (condition.error != nullptr) {
            return condition;
        }
        return evaluateAtDraw(tree.operands[condition.value != 0 ? 1 : 2], history, index, lacking);
    }
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < tree.operands.size(); ++i) {
        const ScalarOutcome operand = evaluateAtDraw(tree.operands[i], history, index, lacking);
        if (operand.error != nullptr) {
            return operand;
        }
        values[i] = operand.value;
    }
    return operation(tree.op).scalar(values.data());
}

bool makesNoCall(const ScalarOutcome& outcome) {
    const std::string_view why(outcome.error != nullptr ? outcome.error : "");
    return why == msg::kNone || why == msg::kNoLastYear || why == msg::kNoDrawnOrder;
}

std::string noCallMessageAt(const SyntaxNode& tree, const DrawHistory& history, std::size_t index) {
    std::size_t lacking = index;
    const ScalarOutcome outcome = evaluateAtDraw(tree, history, index, &lacking);
    if (!makesNoCall(outcome)) {
        return {};
    }
    const std::string_view why(outcome.error);
    const std::string& issue = history.issue(why == msg::kNoDrawnOrder ? lacking : index);
    const char* separator = why == msg::kNone ? " " : "";
    return "期号 " + issue + (why == msg::kNoDrawnOrder ? " " : separator) + outcome.error +
           msg::kNoCallThere;
}

std::string failureMessageAt(const SyntaxNode& tree, const DrawHistory& history,
                             std::size_t index) {
    std::size_t lacking = index;
    const ScalarOutcome outcome = evaluateAtDraw(tree, history, index, &lacking);
    const char* reason = outcome.error != nullptr ? outcome.error : msg::kNotFinite;
    char buffer[512];
    const std::string_view why(reason);
    if (why == msg::kNoDrawnOrder || why == msg::kNoDate) {
        std::snprintf(buffer, sizeof buffer, msg::kMissingAtIssue, history.issue(lacking).c_str(),
                      reason);
    } else {
        std::snprintf(buffer, sizeof buffer, msg::kAtIssue, history.issue(index).c_str(), reason);
    }
    return buffer;
}

}  // namespace strikeout
