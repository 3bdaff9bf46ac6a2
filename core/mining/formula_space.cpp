/*
 * Maps ranks to formulas and formulas to text. The constructor counts the formulas of each leaf
 * count into binary_, part_ and total_, and afterwards these counts are only read. formulaAt peels
 * a rank down through leaf count, split, operator and parts, and writes postfix steps. text and
 * textLength walk those steps with a stack of (text, binding level) parts to write them with the
 * fewest brackets. sampledRank draws ranks below a bound from a stream fixed by seed and candidate
 * index.
 */
#include "core/mining/formula_space.h"

#include <algorithm>
#include <utility>

#include "core/formula/game_names.h"
#include "core/formula/parser.h"

namespace strikeout {
namespace {

// Indexed by a Binary step's value, so the order here must match MinedOperator's.
struct OperatorText {
    std::string_view spelling;
    int level;  // binding strength in the language: + - 3, mod 4, \ 5, * 6
};
constexpr std::array<OperatorText, kMinedOperators> kOperatorTexts = {{
    {"+", 3},
    {"-", 3},
    {"*", 6},
    {"\\", 5},
    {" mod ", 4},
}};
// Above every operator's level, so a leaf or abs(...) is never bracketed.
constexpr int kAtomLevel = 9;  // a name, a number or a bracketed call such as abs(...)

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): a name of two three-byte
// characters counts 2.
int characters(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// A constant leaf runs from 1 to the largest constant: 9 gives 1 digit, 33 gives 2.
int digits(int n) {
    return n >= 10 ? 2 : 1;
}

// Keeps the counts far below 2^128 so that every product and sum of them stays exact.
constexpr Rank kCountLimit = Rank{1} << 120;

// The quotient and remainder of a by b, in 64 bits where both fit (most of a formula's parts).
std::pair<Rank, Rank> divided(Rank a, Rank b) {
    // Both fit in 64 bits, so the slower 128-bit division is skipped; the results are the same
    // either way.
    if ((a >> 64) == 0 && (b >> 64) == 0) {
        const auto x = static_cast<std::uint64_t>(a);
        const auto y = static_cast<std::uint64_t>(b);
        return {x / y, x % y};
    }
    return {a / b, a % b};
}

// Advances state by a fixed step and mixes it into a 64-bit output; the same starting state always
// yields the same sequence.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

// Example with two names and largest 3: part_[1] = 5; two leaves give pairs(1,1) = 2·5 + 3·2 = 16
// and binary_[2] = 5·16 = 80, so total_ is 85 for maxLeaves 2, and part_[2] = 160 counts those
// operations both plain and inside abs.
FormulaSpace::FormulaSpace(std::vector<std::string> names, int maxLeaves, int largest)
    : names_(std::move(names)),
      maxLeaves_(std::clamp(maxLeaves, 1, kMaxLeaves)),
      largest_(largest) {
    for (const std::string& name : names_) {
        nameLengths_.push_back(characters(name));
    }
    leafChoices_ = static_cast<int>(names_.size()) + largest_;
    part_[1] = static_cast<Rank>(leafChoices_);
    total_ = part_[1];
    for (int leaves = 2; leaves <= maxLeaves_; ++leaves) {
        Rank count = 0;
        for (int left = 1; left < leaves; ++left) {
            count += kMinedOperators * pairs(left, leaves - left);
        }
        // If a count or the total would pass 2^120, the space stops at the previous leaf count, so
        // maxLeaves() can be smaller than asked; binary_ and part_ stay zero above it.
        if (count > kCountLimit || total_ + count > kCountLimit) {
            maxLeaves_ = leaves - 1;
            break;
        }
        binary_[leaves] = count;
        // An operation under another may be wrapped in abs, which doubles its choices; total_ adds
        // only the plain count, since the top is never wrapped.
        part_[leaves] = 2 * count;
        total_ += count;
    }
}

FormulaSpace FormulaSpace::overLanguageNames(int maxLeaves) {
    std::vector<std::string> names;
    for (std::string_view name : drawColumnNames()) {
        names.emplace_back(name);
    }
    return FormulaSpace(std::move(names), maxLeaves);
}

FormulaSpace FormulaSpace::overGameNames(const Game& game, int maxLeaves) {
    std::vector<std::string> names;
    for (std::string_view name : gameDrawNames(game)) {
        names.emplace_back(name);
    }
    return FormulaSpace(std::move(names), maxLeaves, largestConstant(game));
}

// Zero outside 1..maxLeaves_; more than one leaf counts only plain operations, because the top is
// never abs.
Rank FormulaSpace::sizeWithLeaves(int leaves) const {
    if (leaves < 1 || leaves > maxLeaves_) {
        return 0;
    }
    return leaves == 1 ? part_[1] : binary_[leaves];
}

// Ranks run by leaf count: in the constructor's example, ranks 0..4 are leaves and 5..84 two-leaf
// formulas; r is reduced by each earlier block until it falls inside one.
MinedFormula FormulaSpace::formulaAt(Rank r) const {
    MinedFormula formula;
    for (int leaves = 1; leaves <= maxLeaves_; ++leaves) {
        const Rank count = sizeWithLeaves(leaves);
        if (r < count) {
            if (leaves == 1) {
                place(1, r, false, formula);
            } else {
                placeBinary(leaves, r, formula);
            }
            return formula;
        }
        r -= count;
    }
    return formula;  // beyond the space: empty
}

// Appends the postfix steps of the part of rank r. Part ranks below binary_[leaves] are plain
// operations, and the next binary_[leaves] are the same operations inside abs; with absAllowed
// false, r is taken as plain.
void FormulaSpace::place(int leaves, Rank r, bool absAllowed, MinedFormula& out) const {
    if (leaves == 1) {
        const auto index = static_cast<int>(r);
        const int names = static_cast<int>(names_.size());
        FormulaStep step;
        step.kind = index < names ? FormulaStep::Kind::Name : FormulaStep::Kind::Constant;
        // Leaf ranks list the names first, then the constants from 1: with two names, rank 3 is
        // the constant 2.
        step.value = static_cast<std::uint8_t>(index < names ? index : index - names + 1);
        out.steps[out.size++] = step;
        return;
    }
    if (r < binary_[leaves] || !absAllowed) {
        placeBinary(leaves, r, out);
        return;
    }
    placeBinary(leaves, r - binary_[leaves], out);
    out.steps[out.size++] = {FormulaStep::Kind::Abs, 0};
}

// Ordered (left, right) choices for one split. Only pairs(1,1) must exclude constant with
// constant, since every part of two or more leaves already holds a name.
Rank FormulaSpace::pairs(int left, int right) const {
    if (left == 1 && right == 1) {
        // Two leaves, not both constants: a name and any leaf, or a constant and a name.
        const auto names = static_cast<Rank>(names_.size());
        return names * part_[1] + static_cast<Rank>(largest_) * names;
    }
    return part_[left] * part_[right];
}

// Within a split's block the operator is the major digit and the pair the minor: in the example,
// two-leaf rank 15 is op 0 and pair 15, past the 10 name-first pairs, so constant index 5/2 = 2
// (value 3) and name index 1, giving 3 plus the second name.
void FormulaSpace::placeBinary(int leaves, Rank r, MinedFormula& out) const {
    for (int left = 1; left < leaves; ++left) {
        const int right = leaves - left;
        const Rank count = pairs(left, right);
        const Rank block = kMinedOperators * count;
        if (r >= block) {
            r -= block;
            continue;
        }
        const auto [op, pair] = divided(r, count);
        if (left == 1 && right == 1) {
            const auto names = static_cast<Rank>(names_.size());
            const Rank nameFirst = names * part_[1];
            if (pair < nameFirst) {
                const auto [first, second] = divided(pair, part_[1]);
                place(1, first, true, out);
                place(1, second, true, out);
            } else {
                // a constant, then a name
                const auto [constant, name] = divided(pair - nameFirst, names);
                place(1, names + constant, true, out);
                place(1, name, true, out);
            }
        } else {
            // The left part's rank is the major digit over the part_[right] choices on the right.
            const auto [leftRank, rightRank] = divided(pair, part_[right]);
            place(left, leftRank, true, out);
            place(right, rightRank, true, out);
        }
        // Postfix order: both parts' steps, then the operator that joins them.
        out.steps[out.size++] = {FormulaStep::Kind::Binary, static_cast<std::uint8_t>(op)};
        return;
    }
}

// Rebuilds the tree bottom-up: each Binary step pops the right part and replaces the left part
// with the joined text.
std::string FormulaSpace::text(const MinedFormula& formula) const {
    struct Part {
        std::string text;
        int level;
    };
    std::vector<Part> stack;
    stack.reserve(formula.size);
    for (std::size_t i = 0; i < formula.size; ++i) {
        const FormulaStep step = formula.steps[i];
        switch (step.kind) {
            case FormulaStep::Kind::Name:
                stack.push_back({names_[step.value], kAtomLevel});
                break;
            case FormulaStep::Kind::Constant:
                stack.push_back({std::to_string(step.value), kAtomLevel});
                break;
            case FormulaStep::Kind::Abs:
                stack.back() = {"abs(" + stack.back().text + ")", kAtomLevel};
                break;
            case FormulaStep::Kind::Binary: {
                const OperatorText& op = kOperatorTexts[step.value];
                Part right = std::move(stack.back());
                stack.pop_back();
                Part& left = stack.back();
                // Every level reads left to right, so a right part of the same level is
                // bracketed: a-(b-c) stays what it is.
                std::string joined = left.level < op.level ? "(" + left.text + ")" : left.text;
                joined += op.spelling;
                // So a+(b+c) keeps its brackets too, though the sum would be the same.
                joined += right.level <= op.level ? "(" + right.text + ")" : right.text;
                left = {std::move(joined), op.level};
                break;
            }
        }
    }
    return stack.empty() ? std::string() : stack.back().text;
}

// Mirrors text() step for step but keeps only lengths; any change to text's bracketing must be
// made here as well.
int FormulaSpace::textLength(const MinedFormula& formula) const {
    struct Part {
        int length;
        int level;
    };
    std::array<Part, 3 * kMaxLeaves> stack{};
    std::size_t depth = 0;
    for (std::size_t i = 0; i < formula.size; ++i) {
        const FormulaStep step = formula.steps[i];
        switch (step.kind) {
            case FormulaStep::Kind::Name:
                stack[depth++] = {nameLengths_[step.value], kAtomLevel};
                break;
            case FormulaStep::Kind::Constant:
                stack[depth++] = {digits(step.value), kAtomLevel};
                break;
            case FormulaStep::Kind::Abs:
                // "abs(" and ")" add five characters.
                stack[depth - 1] = {stack[depth - 1].length + 5, kAtomLevel};
                break;
            case FormulaStep::Kind::Binary: {
                const OperatorText& op = kOperatorTexts[step.value];
                const Part right = stack[--depth];
                const Part left = stack[depth - 1];
                // Each pair of brackets adds two characters; the operator adds its spelling's
                // size, five for " mod ".
                const int length = left.length + (left.level < op.level ? 2 : 0) +
                                   static_cast<int>(op.spelling.size()) + right.length +
                                   (right.level <= op.level ? 2 : 0);
                stack[depth - 1] = {length, op.level};
                break;
            }
        }
    }
    // A complete formula leaves exactly one part, at the bottom of the stack.
    return depth == 0 ? 0 : stack[0].length;
}

Rank sampledRank(std::uint64_t seed, std::uint64_t index, Rank bound) {
    std::uint64_t keyState = seed;
    std::uint64_t indexState = index;
    // Seed and index each pass through one splitMix step before being XORed, so the stream depends
    // only on that pair, not on the thread.
    std::uint64_t state = splitMix(keyState) ^ splitMix(indexState);
    // Spreads the top bit of bound-1 into every lower bit: bound 5 gives mask 7, and bound 1 gives
    // mask 0, which returns 0 at once.
    Rank mask = bound - 1;
    for (int shift = 1; shift < 128; shift *= 2) {
        mask |= mask >> shift;
    }
    // Draws above bound are rejected and drawn again, which keeps every rank equally likely; each
    // try succeeds with chance above one half.
    while (true) {
        const Rank high = splitMix(state);
        const Rank value = ((high << 64) | splitMix(state)) & mask;
        if (value < bound) {
            return value;
        }
    }
}

}  // namespace strikeout
