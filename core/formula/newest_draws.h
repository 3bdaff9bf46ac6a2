#pragma once
// A formula worked out on the newest draws straight from its text, with no program built: what
// bringing stored statistics forward over one new draw needs (its value on the new draw and on
// the one before), for less than compiling costs. Each part is its plain per-draw meaning (the reference the column form is
// tested against), so the values are those the program would give.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/formula/formula_messages.h"
#include "core/formula/operation.h"
#include "core/history/draw_history.h"

namespace strikeout {

// The most draws worked out this way: each part of the formula holds its value on each of them
// while the parser reads, so few keep that cheap.
inline constexpr std::size_t kMostNewestDraws = 2;

// |formula| on draws [0, count) and the deepest draw it reads back (as Program::lag gives it).
struct NewestDrawValues {
    std::array<double, kMostNewestDraws> values{};
    int lag = 0;
};

// Empty when the formula cannot be read, fails or is not finite on one of the draws, reads past
// the history, or count is 0 or above kMostNewestDraws: the caller compiles it then, and the
// program says why.
std::optional<NewestDrawValues> newestDrawValues(std::string_view formula,
                                                 const DrawHistory& history, std::size_t count);

// Builds the values as the parser reads: each part holds its outcome on each draw.
class NewestDrawsBuilder {
public:
    struct Node {
        std::array<ScalarOutcome, kMostNewestDraws> at{};
        int lag = 0;
        bool constant = true;  // reads no draw
    };

    NewestDrawsBuilder(const DrawHistory& history, std::size_t count)
        : history_(history), count_(count) {}

    Node number(double value) const {
        Node node;
        for (std::size_t j = 0; j < count_; ++j) {
            node.at[j].value = value;
        }
        return node;
    }

    Node column(int column, int lag) const {
        Node node;
        node.lag = lag;
        node.constant = false;
        const double* values = history_.column(column);
        for (std::size_t j = 0; j < count_; ++j) {
            const std::size_t at = j + static_cast<std::size_t>(lag);
            if (at >= history_.size()) {
                node.at[j].error = formula_messages::kOutsideHistory;
            } else {
                node.at[j].value = values[at];
                // A value the draw lacks: the program names the draw and the reason.
                node.at[j].error = std::isnan(values[at]) ? formula_messages::kNoDate : nullptr;
            }
        }
        return node;
    }

    Node operation(OpCode op, Node* operands, std::size_t count) const {
        Node node;
        for (std::size_t k = 0; k < count; ++k) {
            node.constant = node.constant && operands[k].constant;
        }
        if (op == OpCode::Iif) {
            // A constant condition keeps only the branch it takes, and only its draws are read.
            const Node& condition = operands[0];
            if (condition.constant && condition.at[0].error == nullptr) {
                node.lag = operands[condition.at[0].value != 0 ? 1 : 2].lag;
            } else {
                node.lag = std::max({condition.lag, operands[1].lag, operands[2].lag});
            }
            for (std::size_t j = 0; j < count_; ++j) {
                node.at[j] = condition.at[j].error != nullptr ? condition.at[j]
                             : condition.at[j].value != 0     ? operands[1].at[j]
                                                              : operands[2].at[j];
            }
            return node;
        }
        const ScalarFn scalar = strikeout::operation(op).scalar;
        for (std::size_t k = 0; k < count; ++k) {
            node.lag = std::max(node.lag, operands[k].lag);
        }
        for (std::size_t j = 0; j < count_; ++j) {
            double values[3] = {};
            const char* error = nullptr;
            for (std::size_t k = 0; k < count && error == nullptr; ++k) {
                values[k] = operands[k].at[j].value;
                error = operands[k].at[j].error;
            }
            node.at[j] = error != nullptr ? ScalarOutcome{0, error} : scalar(values);
        }
        return node;
    }

private:
    const DrawHistory& history_;
    std::size_t count_;
};

}  // namespace strikeout
