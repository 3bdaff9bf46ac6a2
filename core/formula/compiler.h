#pragma once
// The third stage: column instructions, built from a syntax tree or directly while the parser
// reads. Constant parts are worked out once; an iif with a constant condition keeps only the
// branch it takes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/formula/program.h"
#include "core/formula/syntax_tree.h"

namespace strikeout {

// readsNone: the formula names 无 (see Program).
std::shared_ptr<const Program> compileTree(SyntaxNode tree, bool readsNone = false);

// Builds a program as the parser reads the formula, bottom up, with no syntax tree in between:
// each part is a constant (worked out at once) or the slot that will hold its column. The same
// program as compileTree gives for the formula's tree, up to the numbering of its slots.
class ProgramBuilder {
public:
    struct Node {
        std::uint16_t slot = Program::kNoSlot;  // when not constant
        bool constant = false;
        double value = 0;  // when constant
    };

    ProgramBuilder();

    Node number(double value);
    Node column(int column, int lag);
    Node operation(OpCode op, Node* operands, std::size_t count);

    // Whether the formula names 无: the program then finds the draws that make no call by
    // working the formula out draw by draw (Program::noCallDraws).
    void setReadsNone(bool reads) { readsNone_ = reads; }
    bool readsNone() const { return readsNone_; }

    // False when the formula holds a part left to compileTree (an iif, whose branch not taken
    // leaves nothing behind there).
    bool complete() const { return complete_; }

    // The program; its syntax tree is read again from `text` when first asked for.
    std::shared_ptr<const Program> finish(std::string text, Node result);

    // The slots, as compileTree numbers them while it works.
    std::uint16_t inputSlot(int column, int lag);
    std::uint16_t constantSlot(double value);
    std::uint16_t emit(OpCode op, const std::array<std::uint16_t, 3>& operands);
    std::shared_ptr<const Program> finishWithTree(SyntaxNode tree, std::uint16_t resultSlot);

private:
    void placeSlots(std::uint16_t& resultSlot);

    std::vector<Program::Input> inputs_;
    std::vector<double> constants_;
    std::vector<Program::Instruction> code_;
    std::vector<bool> busy_;  // temporaries in use
    bool complete_ = true;
    bool readsNone_ = false;
};

}  // namespace strikeout
