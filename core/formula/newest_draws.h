#pragma once
// A formula worked out on the newest draws straight from its text, with no program built: what
// bringing stored statistics forward over one new draw needs (its value on the new draw and on
// the one before), for less than compiling costs. Each part is its plain per-draw meaning (the
// reference the column form is tested against), so the values are those the program would give.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

// Whether the formula's text may read the drawn order: 出1..出6 are the only names written
// with 出. On a history where some draw lacks its drawn order such a formula may make no call
// on a draw, which this way does not tell: the caller works it out with a program then.
inline bool mayReadDrawnOrder(std::string_view formula) {
    return formula.find("出") != std::string_view::npos;
}

// Whether a formula's text may name 无 or read x[去年] (a text naming neither never does): such a
// formula's draws that make no call are found by its program.
inline bool mayMakeOwnNoCalls(std::string_view formula) {
    return formula.find("无") != std::string_view::npos ||
           formula.find("去年") != std::string_view::npos;
}

// Builds the values as the parser reads: each part's outcome on each draw is kept in `parts`
// (cleared first), and the parser passes the part's place there, which fits a register.
class NewestDrawsBuilder {
public:
    struct Outcome {
        std::array<ScalarOutcome, kMostNewestDraws> at{};
        int lag = 0;
        // A value the program folds to one number: it reads no draw and cannot fail, or it is an
        // iif whose constant condition takes a constant branch (the other may read draws).
        bool constant = true;
    };
    struct Node {
        std::uint32_t part = 0;  // in parts
    };

    NewestDrawsBuilder(const DrawHistory& history, std::size_t count, std::vector<Outcome>& parts)
        : history_(history), count_(count), parts_(parts) {
        parts_.clear();
    }

    const Outcome& outcome(Node node) const { return parts_[node.part]; }

    Node number(double value) {
        Outcome& part = add();
        for (std::size_t j = 0; j < count_; ++j) {
            part.at[j].value = value;
        }
        return last();
    }

    Node column(int column, int lag) {
        Outcome& part = add();
        part.lag = lag;
        part.constant = false;
        const double* values = history_.column(column);
        for (std::size_t j = 0; j < count_; ++j) {
            const std::size_t at = j + static_cast<std::size_t>(lag);
            if (at >= history_.size()) {
                part.at[j].error = formula_messages::kOutsideHistory;
            } else {
                part.at[j].value = values[at];
                // A value the draw lacks: the program names the draw and the reason.
                part.at[j].error = std::isnan(values[at]) ? formula_messages::kNoDate : nullptr;
            }
        }
        return last();
    }

    Node operation(OpCode op, Node* operands, std::size_t count) {
        Outcome& part = add();  // before the operands are read: it may move them
        const Outcome* in[3] = {};
        for (std::size_t k = 0; k < count; ++k) {
            in[k] = &parts_[operands[k].part];
        }
        if (op == OpCode::Iif) {
            // A constant condition keeps only the branch it takes, and only its draws are read;
            // the iif is constant when that branch is.
            const Outcome& condition = *in[0];
            if (condition.constant && condition.at[0].error == nullptr) {
                const Outcome& taken = *in[condition.at[0].value != 0 ? 1 : 2];
                part.lag = taken.lag;
                part.constant = taken.constant;
            } else {
                part.lag = std::max({condition.lag, in[1]->lag, in[2]->lag});
                part.constant = false;
            }
            for (std::size_t j = 0; j < count_; ++j) {
                part.at[j] = condition.at[j].error != nullptr ? condition.at[j]
                             : condition.at[j].value != 0     ? in[1]->at[j]
                                                              : in[2]->at[j];
            }
            return last();
        }
        const ScalarFn scalar = strikeout::operation(op).scalar;
        for (std::size_t k = 0; k < count; ++k) {
            part.lag = std::max(part.lag, in[k]->lag);
            part.constant = part.constant && in[k]->constant;
        }
        for (std::size_t j = 0; j < count_; ++j) {
            double values[3] = {};
            const char* error = nullptr;
            for (std::size_t k = 0; k < count && error == nullptr; ++k) {
                values[k] = in[k]->at[j].value;
                error = in[k]->at[j].error;
            }
            part.at[j] = error != nullptr ? ScalarOutcome{0, error} : scalar(values);
        }
        return last();
    }

private:
    Outcome& add() { return parts_.emplace_back(); }
    Node last() const { return {static_cast<std::uint32_t>(parts_.size() - 1)}; }

    const DrawHistory& history_;
    std::size_t count_;
    std::vector<Outcome>& parts_;
};

}  // namespace strikeout
