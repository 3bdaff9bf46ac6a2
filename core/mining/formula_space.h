#pragma once
// The formulas the miner tries: trees whose leaves are draw names of the formula language or
// whole constants 1..C (C the game's largest front number: 33, 大乐透 35), joined by + - * \ mod,
// where abs() may wrap any operation below the top (at the top it changes nothing: a call is made
// from the absolute value anyway). Every operation reads at least one draw name: an operation on
// constants alone ("3+5", "abs(2-9)") is only another constant.
//
// Every formula of at most L leaves has a number (its rank): by leaf count, then by where the
// top operation splits the leaves, by operator, by left part and by right part. Enumerating
// the ranks in order lists the space exhaustively; drawing ranks uniformly samples it with
// every formula equally likely. A formula is held as postfix steps and written as text that
// the formula language reads back to the same tree.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"

namespace strikeout {

using Rank = unsigned __int128;

// One postfix step.
struct FormulaStep {
    enum class Kind : std::uint8_t { Name, Constant, Binary, Abs };
    Kind kind = Kind::Name;
    std::uint8_t value = 0;  // Name: index into the space's names; Constant: 1..C; Binary: op
};

// The binary operators, in rank order.
enum class MinedOperator : std::uint8_t { Add, Subtract, Multiply, IntegerDivide, Modulo };
inline constexpr int kMinedOperators = 5;
// The largest constant a leaf may be: the game's largest front number, so that a constant leaf
// can call every front number.
constexpr int largestConstant(const Game& game) {
    return game.reds;
}
inline constexpr int kMaxLeaves = 12;

// A formula of at most kMaxLeaves leaves: at most 3 · kMaxLeaves − 2 steps.
struct MinedFormula {
    std::array<FormulaStep, 3 * kMaxLeaves> steps{};
    std::uint8_t size = 0;
};

class FormulaSpace {
public:
    // names: the draw names leaves may use (each must be a name the formula language reads);
    // constants 1..largest (the first game's by default). Every size from 1 to maxLeaves
    // (1..kMaxLeaves) is in the space.
    FormulaSpace(std::vector<std::string> names, int maxLeaves,
                 int largest = largestConstant(kShuangseqiu));

    // The space over every draw name of the formula language, with the first game's constants.
    static FormulaSpace overLanguageNames(int maxLeaves);
    // The space over every draw name the game reads (gameDrawNames), with its constants.
    static FormulaSpace overGameNames(const Game& game, int maxLeaves);

    int maxLeaves() const { return maxLeaves_; }
    const std::vector<std::string>& names() const { return names_; }
    // The number of formulas of at most maxLeaves leaves.
    Rank size() const { return total_; }
    // Formulas with exactly `leaves` leaves.
    Rank sizeWithLeaves(int leaves) const;

    // The formula of rank r (r < size()).
    MinedFormula formulaAt(Rank r) const;

    // The formula written in the language, with as few brackets as the precedence allows.
    std::string text(const MinedFormula& formula) const;
    // The number of characters of text(formula), worked out without writing it.
    int textLength(const MinedFormula& formula) const;

private:
    void place(int leaves, Rank r, bool absAllowed, MinedFormula& out) const;
    void placeBinary(int leaves, Rank r, MinedFormula& out) const;
    // The (left, right) parts an operator may join, with `left` and `right` leaves.
    Rank pairs(int left, int right) const;

    std::vector<std::string> names_;
    std::vector<int> nameLengths_;  // in characters
    int maxLeaves_;
    int largest_;
    int leafChoices_;
    // binary_[l]: formulas of l leaves whose top step is an operator; part_[l]: those that may
    // stand under an operator (l = 1: a leaf; l > 1: an operation, plain or inside abs).
    std::array<Rank, kMaxLeaves + 1> binary_{};
    std::array<Rank, kMaxLeaves + 1> part_{};
    Rank total_ = 0;
};

// A rank drawn uniformly below `bound` (> 0) from the stream of candidate `index` of `seed`:
// the same seed and index always give the same rank, whichever thread draws it.
Rank sampledRank(std::uint64_t seed, std::uint64_t index, Rank bound);

}  // namespace strikeout
