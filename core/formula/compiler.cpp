/*
 * Turns a formula into a flat list of column instructions over numbered slots, either from a whole
 * syntax tree or piece by piece as the parser reads. Compiler walks the tree, folds every part
 * that reads no column and cannot fail into a constant, and for an iif with a constant condition
 * compiles only the branch taken. ProgramBuilder holds the shared state: it gives each distinct
 * input and constant one slot, hands out temporaries and frees them once their instruction
 * consumes them. It renumbers all slots into the final layout when finish or finishWithTree builds
 * the Program. Those calls move the builder's vectors away, so they come last.
 */
#include "core/formula/compiler.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace strikeout {
namespace {

// Constants come after the inputs and temporaries after the constants, and neither count is
// known until the end: they are kept symbolic (kConstantBase + k, kTemporaryBase + k) and fixed
// up in place when the program is finished.
constexpr std::uint16_t kConstantBase = 0x4000;
// Inputs number from 0, constants from 0x4000 and temporaries from 0x8000, so the range a symbolic
// slot falls in tells its kind until placeSlots renumbers it.
constexpr std::uint16_t kTemporaryBase = 0x8000;

bool isTemporary(std::uint16_t slot) {
    // kNoSlot marks an unused operand and is ruled out explicitly so it is never treated as a
    // temporary to free.
    return slot != Program::kNoSlot && slot >= kTemporaryBase;
}
bool isConstant(std::uint16_t slot) {
    return slot >= kConstantBase && slot < kTemporaryBase;
}

// The value of a step over constants, unless the step fails (it is then left to fail on every
// draw, with its reason).
std::optional<double> constantStep(OpCode op, const double* values) {
    // Runs the operation's one-value form on the folded operands; an error there leaves the step
    // to be compiled.
    const ScalarOutcome outcome = operation(op).scalar(values);
    if (outcome.error != nullptr) {
        return std::nullopt;
    }
    return outcome.value;
}

class Compiler {
public:
    explicit Compiler(ProgramBuilder& builder) : builder_(builder) {}

    std::uint16_t compile(const SyntaxNode& node) {
        if (auto constant = constantValue(node)) {
            return builder_.constantSlot(*constant);
        }
        switch (node.kind) {
            case SyntaxNode::Kind::Number:
                return builder_.constantSlot(node.number);
            case SyntaxNode::Kind::Column:
                return builder_.inputSlot(node.column, node.lag);
            case SyntaxNode::Kind::Operation:
                break;
        }
        if (node.op == OpCode::Iif) {
            // A constant condition drops the other branch even when that branch reads columns:
            // iif(1, 红1, 2) becomes just 红1's input slot.
            if (auto condition = constantValue(node.operands[0])) {
                return compile(node.operands[*condition != 0 ? 1 : 2]);
            }
        }
        // Operations with fewer than three operands leave the rest as kNoSlot.
        std::array<std::uint16_t, 3> operands{Program::kNoSlot, Program::kNoSlot, Program::kNoSlot};
        for (std::size_t i = 0; i < node.operands.size(); ++i) {
            operands[i] = compile(node.operands[i]);
        }
        return builder_.emit(node.op, operands);
    }

private:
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
            // Only the taken branch must be constant: iif(0, 红1, 5) folds to 5.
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
        // Reached only when every operand folded; a step that fails returns nullopt and is
        // compiled, so it fails on each draw.
        return constantStep(node.op, values.data());
    }

    ProgramBuilder& builder_;
};

}  // namespace

ProgramBuilder::ProgramBuilder() {
    inputs_.reserve(8);
    constants_.reserve(8);
    code_.reserve(16);
}

std::uint16_t ProgramBuilder::inputSlot(int column, int lag) {
    // A column read twice with the same lag shares one input slot.
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i].column == column && inputs_[i].lag == lag) {
            return static_cast<std::uint16_t>(i);
        }
    }
    inputs_.push_back({column, lag});
    return static_cast<std::uint16_t>(inputs_.size() - 1);
}

std::uint16_t ProgramBuilder::constantSlot(double value) {
    for (std::size_t i = 0; i < constants_.size(); ++i) {
        // A value already held reuses its slot, so 2 written twice costs one constant.
        if (constants_[i] == value) {
            return static_cast<std::uint16_t>(kConstantBase + i);
        }
    }
    constants_.push_back(value);
    return static_cast<std::uint16_t>(kConstantBase + constants_.size() - 1);
}

std::uint16_t ProgramBuilder::emit(OpCode op, const std::array<std::uint16_t, 3>& operands) {
    // The result never shares a temporary with an operand, so kernels may assume no overlap;
    // the operands' temporaries are free again afterwards.
    std::uint16_t result = Program::kNoSlot;
    // The result is chosen before the operands' temporaries are freed, so it never overlaps them.
    // For example, with operands in t0 and t1 the result takes t2, and the next step may reuse t0.
    for (std::size_t k = 0; k < busy_.size() && result == Program::kNoSlot; ++k) {
        if (!busy_[k]) {
            busy_[k] = true;
            result = static_cast<std::uint16_t>(kTemporaryBase + k);
        }
    }
    if (result == Program::kNoSlot) {
        busy_.push_back(true);
        result = static_cast<std::uint16_t>(kTemporaryBase + busy_.size() - 1);
    }
    for (std::uint16_t slot : operands) {
        if (isTemporary(slot)) {
            busy_[slot - kTemporaryBase] = false;
        }
    }
    code_.push_back({strikeout::operation(op).kernel, op, result, operands});
    return result;
}

ProgramBuilder::Node ProgramBuilder::number(double value) {
    return {Program::kNoSlot, true, value};
}

ProgramBuilder::Node ProgramBuilder::column(int column, int lag) {
    return {inputSlot(column, lag), false, 0};
}

ProgramBuilder::Node ProgramBuilder::operation(OpCode op, Node* operands, std::size_t count) {
    // An iif cannot be folded while parsing. The builder marks itself incomplete and returns an
    // empty node, and the caller must compile the tree instead.
    if (op == OpCode::Iif) {
        complete_ = false;
        return {};
    }
    std::array<double, 3> values{};
    bool constant = true;
    for (std::size_t i = 0; i < count; ++i) {
        constant = constant && operands[i].constant;
        values[i] = operands[i].value;
    }
    // A fold that fails falls through and is emitted with its constants in slots.
    if (constant) {
        if (auto value = constantStep(op, values.data())) {
            return {Program::kNoSlot, true, *value};
        }
    }
    std::array<std::uint16_t, 3> slots{Program::kNoSlot, Program::kNoSlot, Program::kNoSlot};
    for (std::size_t i = 0; i < count; ++i) {
        // A constant gets a slot only when an instruction needs it, so folded intermediate values
        // take none.
        slots[i] = operands[i].constant ? constantSlot(operands[i].value) : operands[i].slot;
    }
    return {emit(op, slots), false, 0};
}

void ProgramBuilder::placeSlots(std::uint16_t& resultSlot) {
    // The final layout is inputs, then constants, then temporaries. With 2 inputs and 3 constants,
    // constant 0x4001 becomes 3 and temporary 0x8000 becomes 5.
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
}

std::shared_ptr<const Program> ProgramBuilder::finish(std::string text, Node result) {
    // A constant result has no instruction to hold it, so it needs a constant slot of its own.
    std::uint16_t resultSlot = result.constant ? constantSlot(result.value) : result.slot;
    placeSlots(resultSlot);
    // No tree is passed; the program reads it again from the text when it is first asked for.
    return std::make_shared<const Program>(std::nullopt, std::move(text), std::move(inputs_),
                                           std::move(constants_), static_cast<int>(busy_.size()),
                                           std::move(code_), resultSlot, readsNone_);
}

std::shared_ptr<const Program> ProgramBuilder::finishWithTree(SyntaxNode tree,
                                                              std::uint16_t resultSlot) {
    placeSlots(resultSlot);
    return std::make_shared<const Program>(std::move(tree), std::string(), std::move(inputs_),
                                           std::move(constants_), static_cast<int>(busy_.size()),
                                           std::move(code_), resultSlot, readsNone_);
}

std::shared_ptr<const Program> compileTree(SyntaxNode tree, bool readsNone) {
    ProgramBuilder builder;
    builder.setReadsNone(readsNone);
    // Compiles the tree before it is moved into the program, so the reference stays valid
    // throughout.
    const std::uint16_t result = Compiler(builder).compile(tree);
    return builder.finishWithTree(std::move(tree), result);
}

}  // namespace strikeout
