#include "core/formula/compiler.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace strikeout {
namespace {

class Compiler {
public:
    std::uint16_t compile(const SyntaxNode& node) {
        if (auto constant = constantValue(node)) {
            return constantSlot(*constant);
        }
        switch (node.kind) {
            case SyntaxNode::Kind::Number:
                return constantSlot(node.number);
            case SyntaxNode::Kind::Column:
                return inputSlot(node.column, node.lag);
            case SyntaxNode::Kind::Operation:
                break;
        }
        if (node.op == OpCode::Iif) {
            if (auto condition = constantValue(node.operands[0])) {
                return compile(node.operands[*condition != 0 ? 1 : 2]);
            }
        }
        std::array<std::uint16_t, 3> operands{Program::kNoSlot, Program::kNoSlot, Program::kNoSlot};
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            operands[i] = compile(node.operands[i]);
        }
        // The result never shares a temporary with an operand, so kernels may assume no overlap;
        // the operands' temporaries are free again afterwards.
        const std::uint16_t result = takeTemporary();
        for (std::uint16_t slot : operands) {
            if (isTemporary(slot)) {
                busy_[slot - kTemporaryBase] = false;
            }
        }
        code_.push_back({operation(node.op).kernel, result, operands});
        return result;
    }

    void reserve(std::size_t instructions) {
        code_.reserve(instructions);
        constants_.reserve(instructions / 2);
    }

    std::shared_ptr<const Program> finish(SyntaxNode tree, std::uint16_t resultSlot) {
        const auto firstConstant = static_cast<std::uint16_t>(inputs_.size());
        const auto firstTemporary = static_cast<std::uint16_t>(firstConstant + constants_.size());
        auto place = [&](std::uint16_t& slot) {
            if (isTemporary(slot)) {
                slot = static_cast<std::uint16_t>(firstTemporary + (slot - kTemporaryBase));
            } else if (isConstant(slot)) {
                slot = static_cast<std::uint16_t>(firstConstant + (slot - kConstantBase));
            }
        };
        for (Program::Instruction& instruction : code_) {
            place(instruction.result);
            for (std::uint16_t& operand : instruction.operands) {
                place(operand);
            }
        }
        place(resultSlot);
        return std::make_shared<const Program>(
            std::move(tree), std::move(inputs_), std::move(constants_),
            static_cast<int>(busy_.size()), std::move(code_), resultSlot);
    }

private:
    // Constants come after the inputs and temporaries after the constants, and neither count is
    // known until the end: they are kept symbolic (kConstantBase + k, kTemporaryBase + k) and
    // fixed up in place by finish().
    static constexpr std::uint16_t kConstantBase = 0x4000;
    static constexpr std::uint16_t kTemporaryBase = 0x8000;

    static bool isTemporary(std::uint16_t slot) {
        return slot != Program::kNoSlot && slot >= kTemporaryBase;
    }
    static bool isConstant(std::uint16_t slot) {
        return slot >= kConstantBase && slot < kTemporaryBase;
    }

    std::uint16_t inputSlot(int column, int lag) {
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            if (inputs_[i].column == column && inputs_[i].lag == lag) {
                return static_cast<std::uint16_t>(i);
            }
        }
        inputs_.push_back({column, lag});
        return static_cast<std::uint16_t>(inputs_.size() - 1);
    }
    static std::uint16_t temporarySlot(int k) {
        return static_cast<std::uint16_t>(kTemporaryBase + k);
    }

    std::uint16_t takeTemporary() {
        for (std::size_t k = 0; k < busy_.size(); ++k) {
            if (!busy_[k]) {
                busy_[k] = true;
                return temporarySlot(static_cast<int>(k));
            }
        }
        busy_.push_back(true);
        return temporarySlot(static_cast<int>(busy_.size() - 1));
    }

    std::uint16_t constantSlot(double value) {
        for (std::size_t i = 0; i < constants_.size(); ++i) {
            if (constants_[i] == value) {
                return static_cast<std::uint16_t>(kConstantBase + i);
            }
        }
        constants_.push_back(value);
        return static_cast<std::uint16_t>(kConstantBase + constants_.size() - 1);
    }

    // The value of a part that uses no draw column and cannot fail; nullopt otherwise.
    static std::optional<double> constantValue(const SyntaxNode& node) {
        if (node.kind == SyntaxNode::Kind::Number) {
            return node.number;
        }
        if (node.kind == SyntaxNode::Kind::Column) {
            return std::nullopt;
        }
        if (node.op == OpCode::Iif) {
            auto condition = constantValue(node.operands[0]);
            if (!condition) {
                return std::nullopt;
            }
            return constantValue(node.operands[*condition != 0 ? 1 : 2]);
        }
        std::array<double, 3> values{};
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            auto value = constantValue(node.operands[i]);
            if (!value) {
                return std::nullopt;
            }
            values[i] = *value;
        }
        const ScalarOutcome outcome = operation(node.op).scalar(values.data());
        if (outcome.error != nullptr) {
            return std::nullopt;  // left to fail on every draw, with its reason
        }
        return outcome.value;
    }

    std::vector<Program::Input> inputs_;
    std::vector<double> constants_;
    std::vector<Program::Instruction> code_;
    std::vector<bool> busy_;  // temporaries in use
};

}  // namespace

std::shared_ptr<const Program> compileTree(SyntaxNode tree) {
    Compiler compiler;
    compiler.reserve(16);
    const std::uint16_t result = compiler.compile(tree);
    return compiler.finish(std::move(tree), result);
}

}  // namespace strikeout
