#include "core/mining/candidate_evaluator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/calls/call_judge.h"
#include "core/calls/call_rule.h"
#include "core/formula/column_kernels.h"
#include "core/formula/fold_columns.h"
#include "core/mining/whole_columns.h"

namespace strikeout {
namespace {

// Each mined operator as the whole-number kernels and as the general ones know it, in the order
// of MinedOperator.
struct OperatorForms {
    WholeOperation whole;
    OpCode general;
};
constexpr OperatorForms kOperatorForms[kMinedOperators] = {
    {WholeOperation::Add, OpCode::Add},
    {WholeOperation::Subtract, OpCode::Subtract},
    {WholeOperation::Multiply, OpCode::Multiply},
    {WholeOperation::IntegerDivide, OpCode::IntegerDivide},
    {WholeOperation::Modulo, OpCode::Modulo},
};
static_assert(static_cast<int>(MinedOperator::Modulo) == kMinedOperators - 1);

WholeOperation wholeOperation(std::uint8_t op) {
    return kOperatorForms[op].whole;
}

// Whole numbers (or NaN, a value the draw lacks) below 2^52 in draws [first, first + count).
bool wholeColumn(const double* column, std::size_t first, std::size_t count) {
    for (std::size_t k = first; k < first + count; ++k) {
        const double v = column[k];
        if (!std::isnan(v) && !(std::fabs(v) < 4503599627370496.0 && std::floor(v) == v)) {
            return false;
        }
    }
    return true;
}

OpCode opCode(std::uint8_t op) {
    return kOperatorForms[op].general;
}

// A 64-bit hash of a byte column, eight bytes at a time: the start, the whole words, the last
// bytes (fewer than eight, maybe none) and the end. Taken in parts, a column's words may be
// added as they are made.
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t hashStart(std::size_t n) {
    return 0x243F6A8885A308D3ULL ^ n;
}

std::uint64_t hashWords(std::uint64_t h, const std::uint8_t* bytes, std::size_t words) {
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + 8 * w, 8);
        h = std::rotl((h ^ word) * kHashMultiplier, 29);
    }
    return h;
}

std::uint64_t hashEnd(std::uint64_t h, const std::uint8_t* bytes, std::size_t n) {
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes, n);
    h = std::rotl((h ^ tail) * kHashMultiplier, 29);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

std::uint64_t hashBytes(const std::uint8_t* bytes, std::size_t n) {
    const std::size_t words = n / 8;
    return hashEnd(hashWords(hashStart(n), bytes, words), bytes + 8 * words, n % 8);
}

}  // namespace

CandidateEvaluator::CandidateEvaluator(const DrawHistory& history, std::size_t first,
                                       std::size_t count, std::vector<int> nameColumns,
                                       CallRule rule)
    : history_(history),
      first_(first),
      count_(count),
      nameColumns_(std::move(nameColumns)),
      rule_(rule.of(history.game())),
      absolute_(kBlockSize),
      red_(rule.killsClass() ? 0 : count),
      blue_(rule.killsClass() ? 0 : count),
      tails_(rule.killsClass() ? count : 0),
      calls_(count) {
    // The window's draws without a drawn order: a formula reading it makes no call there.
    for (std::size_t k = 0; k < count && history.drawsWithoutDrawnOrder() > 0; ++k) {
        if (history.lacksDrawnOrder(first + k)) {
            noCall_.resize(count, 0);
            noCall_[k] = 1;
        }
    }
    whole_ = std::all_of(nameColumns_.begin(), nameColumns_.end(), [&](int column) {
        return wholeColumn(history.column(column), first, count);
    });
}

int CandidateEvaluator::takeBlock() {
    for (std::size_t k = 0; k < busy_.size(); ++k) {
        if (!busy_[k]) {
            busy_[k] = true;
            return -1 - static_cast<int>(k);
        }
    }
    busy_.push_back(true);
    return -static_cast<int>(busy_.size());
}

bool CandidateEvaluator::compileWhole(const MinedFormula& formula) {
    struct Value {
        bool constant;
        double number;
        int operand;
    };
    wholeCode_.clear();
    readsDrawnOrder_ = false;
    std::array<Value, 3 * kMaxLeaves> stack{};
    std::size_t depth = 0;
    // Each instruction writes a block of its own: a formula of 7 leaves keeps at most 7 blocks
    // in the first-level cache.
    auto nextBlock = [&] { return -1 - static_cast<int>(wholeCode_.size()); };
    for (std::size_t i = 0; i < formula.size; ++i) {
        const FormulaStep step = formula.steps[i];
        switch (step.kind) {
            case FormulaStep::Kind::Name: {
                const int column = nameColumns_[step.value];
                readsDrawnOrder_ =
                    readsDrawnOrder_ || (column >= draw_columns::kDrawnOrder &&
                                         column < draw_columns::kDrawnOrder + kMostRedsDrawn);
                stack[depth++] = {false, 0, column};
                break;
            }
            case FormulaStep::Kind::Constant:
                stack[depth++] = {true, static_cast<double>(step.value), 0};
                break;
            case FormulaStep::Kind::Abs: {
                Value& top = stack[depth - 1];
                if (top.constant) {
                    top.number = std::fabs(top.number);
                } else if (!wholeCode_.empty() && top.operand < 0 &&
                           wholeCode_.back().result == top.operand && wholeCode_.back().operation) {
                    // abs of the operation just made: the operation writes |value|.
                    WholeInstruction& last = wholeCode_.back();
                    last.kernel = wholeKernel(*last.operation, last.form, true);
                    last.operation.reset();
                } else {
                    const int result = nextBlock();
                    wholeCode_.push_back(
                        {wholeAbsolute, result, top.operand, kNone, 0, {}, WholeForm::Columns});
                    top = {false, 0, result};
                }
                break;
            }
            case FormulaStep::Kind::Binary: {
                const Value right = stack[--depth];
                Value& left = stack[depth - 1];
                if (left.constant && right.constant) {
                    const double operands[2] = {left.number, right.number};
                    const ScalarOutcome outcome = operation(opCode(step.value)).scalar(operands);
                    if (outcome.error != nullptr) {
                        return false;
                    }
                    left.number = outcome.value;
                    break;
                }
                const WholeForm form = left.constant    ? WholeForm::ConstantLeft
                                       : right.constant ? WholeForm::ConstantRight
                                                        : WholeForm::Columns;
                const int result = nextBlock();
                const WholeOperation op = wholeOperation(step.value);
                const int a = left.constant ? right.operand : left.operand;
                const int b = form == WholeForm::Columns ? right.operand : kNone;
                const double c = left.constant ? left.number : right.constant ? right.number : 0;
                wholeCode_.push_back({wholeKernel(op, form, false), result, a, b, c, op, form});
                left = {false, 0, result};
                break;
            }
        }
    }
    if (depth != 1 || stack[0].constant || stack[0].operand >= 0) {
        return false;
    }
    result_ = stack[0].operand;
    if (blocks_.size() < wholeCode_.size() * kBlockSize) {
        blocks_.resize(wholeCode_.size() * kBlockSize);
    }
    return true;
}

// The steps into column instructions. Parts with no draw name are worked out once by the plain
// definition of their operation, unless it fails there (then every draw fails, as in the
// formula compiler).
bool CandidateEvaluator::compile(const MinedFormula& formula) {
    struct Value {
        bool constant;
        double number;
        int operand;
    };
    code_.clear();
    busy_.clear();
    readsDrawnOrder_ = false;
    std::array<Value, 3 * kMaxLeaves> stack{};
    std::size_t depth = 0;

    auto release = [&](int operand) {
        if (operand < 0) {
            busy_[static_cast<std::size_t>(-1 - operand)] = false;
        }
    };
    // A constant stands as a block of its own, apart from the temporaries, filled once.
    std::vector<double> constants;
    auto materialise = [&](Value& v) {
        if (v.constant) {
            v.operand = kConstantBase + static_cast<int>(constants.size());
            constants.push_back(v.number);
            v.constant = false;
        }
        return v.operand < 0;  // a temporary, free once read
    };

    for (std::size_t i = 0; i < formula.size; ++i) {
        const FormulaStep step = formula.steps[i];
        switch (step.kind) {
            case FormulaStep::Kind::Name: {
                const int column = nameColumns_[step.value];
                readsDrawnOrder_ =
                    readsDrawnOrder_ || (column >= draw_columns::kDrawnOrder &&
                                         column < draw_columns::kDrawnOrder + kMostRedsDrawn);
                stack[depth++] = {false, 0, column};
                break;
            }
            case FormulaStep::Kind::Constant:
                stack[depth++] = {true, static_cast<double>(step.value), 0};
                break;
            case FormulaStep::Kind::Abs:
            case FormulaStep::Kind::Binary: {
                const bool binary = step.kind == FormulaStep::Kind::Binary;
                const OpCode op = binary ? opCode(step.value) : OpCode::Abs;
                Value right{};
                if (binary) {
                    right = stack[--depth];
                }
                Value& left = stack[depth - 1];
                if (left.constant && (!binary || right.constant)) {
                    const double operands[2] = {left.number, right.number};
                    const ScalarOutcome outcome = operation(op).scalar(operands);
                    if (outcome.error == nullptr) {
                        left.number = outcome.value;
                        break;
                    }
                }
                const bool freeLeft = materialise(left);
                const bool freeRight = binary && materialise(right);
                const int result = takeBlock();
                code_.push_back(
                    {operation(op).kernel, result, left.operand, binary ? right.operand : kNone});
                if (freeLeft) {
                    release(left.operand);
                }
                if (freeRight) {
                    release(right.operand);
                }
                left = {false, 0, result};
                break;
            }
        }
    }
    if (depth != 1) {
        return false;
    }
    materialise(stack[0]);
    result_ = stack[0].operand;
    if (blocks_.size() < busy_.size() * kBlockSize) {
        blocks_.resize(busy_.size() * kBlockSize);
    }
    constantBlocks_.resize(constants.size() * kBlockSize);
    for (std::size_t k = 0; k < constants.size(); ++k) {
        std::fill_n(constantBlocks_.data() + k * kBlockSize, kBlockSize, constants[k]);
    }
    return true;
}

const double* CandidateEvaluator::column(int operand, std::size_t offset) const {
    if (operand == kNone) {
        return nullptr;
    }
    if (operand >= kConstantBase) {
        return constantBlocks_.data() +
               static_cast<std::size_t>(operand - kConstantBase) * kBlockSize;
    }
    if (operand >= 0) {
        return history_.column(operand) + first_ + offset;
    }
    return blocks_.data() + static_cast<std::size_t>(-1 - operand) * kBlockSize;
}

std::uint8_t* CandidateEvaluator::numbers() {
    return rule_.killsClass()        ? tails_.data()
           : rule_.ball == Ball::Red ? red_.data()
                                     : blue_.data();
}

bool CandidateEvaluator::evaluateWhole(CandidateOutcome& outcome, bool runs) {
    // A tail or residue call is the remainder itself (0 calls 0), a block call the run folded
    // into 1..ceil(N / w), a number the number folded into 1..N.
    const bool digits = rule_.byTail() || rule_.kind.type == FormulaKind::Type::Residue;
    const int top = rule_.killsClass()        ? (rule_.byTail() ? 10 : classCount(rule_))
                    : rule_.ball == Ball::Red ? history_.game().reds
                                              : history_.game().blues;
    const std::uint8_t* noCall = noCalls();
    // Where every call is its number, the numbers are written as the calls themselves.
    std::uint8_t* calls = !rule_.byClass() && noCall == nullptr ? calls_.data() : numbers();
    std::uint64_t hash = hashStart(count_);
    // Most candidates that fail do so on one of the newest few draws (a divisor that is often
    // 0): those draws come first, in a block of their own.
    constexpr std::size_t kLeadingDraws = 16;
    static_assert(kLeadingDraws % 8 == 0 && kBlockSize % 8 == 0);
    for (std::size_t offset = 0, n = 0; offset < count_; offset += n) {
        n = std::min(offset == 0 ? kLeadingDraws : kBlockSize, count_ - offset);
        for (const WholeInstruction& instruction : wholeCode_) {
            instruction.kernel(const_cast<double*>(column(instruction.result, offset)),
                               column(instruction.a, offset), column(instruction.b, offset),
                               instruction.c, n);
        }
        if (!wholeCalls(column(result_, offset), n, noCall != nullptr ? noCall + offset : nullptr,
                        top, digits, calls + offset)) {
            outcome.rejected = true;
            return false;
        }
        if (calls == calls_.data()) {
            // The calls' hash goes on while the next block is worked out (every block but the
            // last is whole words).
            hash = hashWords(hash, calls + offset, n / 8);
        }
    }
    if (calls == calls_.data()) {
        hash_ = hashEnd(hash, calls + count_ / 8 * 8, count_ % 8);
        hashed_ = true;
    }
    judge(outcome, runs, calls);
    return true;
}

CandidateOutcome CandidateEvaluator::evaluate(const MinedFormula& formula, bool runs) {
    CandidateOutcome outcome;
    hashed_ = false;
    if (whole_ && compileWhole(formula)) {
        evaluateWhole(outcome, runs);
        return outcome;
    }
    if (!compile(formula)) {
        outcome.rejected = true;
        return outcome;
    }
    for (std::size_t offset = 0; offset < count_; offset += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, count_ - offset);
        for (const Instruction& instruction : code_) {
            instruction.kernel(const_cast<double*>(column(instruction.result, offset)),
                               column(instruction.a, offset), column(instruction.b, offset),
                               nullptr, n);
        }
        bool finite = absoluteValues(absolute_.data(), column(result_, offset), n);
        if (const std::uint8_t* noCall = noCalls()) {
            // A draw that makes no call has no value to fail with: 0 stands there.
            for (std::size_t i = 0; i < n; ++i) {
                absolute_[i] = noCall[offset + i] != 0 ? 0.0 : absolute_[i];
            }
            finite = finite || std::all_of(absolute_.begin(), absolute_.begin() + n,
                                           [](double v) { return std::isfinite(v); });
        }
        if (!finite) {
            outcome.rejected = true;
            return outcome;
        }
        if (rule_.byTail()) {
            foldTails(absolute_.data(), n, tails_.data() + offset);
        } else if (rule_.killsClass()) {
            classCalls(rule_, absolute_.data(), n, tails_.data() + offset);
        } else {
            foldCalls(absolute_.data(), n, red_.data() + offset, blue_.data() + offset,
                      history_.game());
        }
    }
    judge(outcome, runs, numbers());
    return outcome;
}

void CandidateEvaluator::addRuns(CandidateOutcome& outcome) const {
    outcome.statistics = judged_.statistics(wholeAccuracy(rule_.ball));
}

std::uint64_t CandidateEvaluator::behaviour() const {
    return hashed_ ? hash_ : hashBytes(calls_.data(), count_);
}

void CandidateEvaluator::judge(CandidateOutcome& outcome, bool runs, const std::uint8_t* numbers) {
    // The call of window draw j is judged against draw j - 1, the one after it; the newest
    // draw's call is for a draw the window does not hold.
    if (numbers != calls_.data()) {
        callKeys(rule_, numbers, count_, calls_.data());
    }
    const std::uint8_t* noCall = noCalls();
    if (noCall != nullptr) {
        // No key where no call is made, so that only formulas making the same calls on the
        // same draws behave alike.
        for (std::size_t k = 0; k < count_; ++k) {
            calls_[k] = noCall[k] != 0 ? kNoKey : calls_[k];
        }
    }
    judged_.judge(rule_, numbers, history_, first_, count_, noCall);
    if (runs) {
        std::size_t wrong = 0;
        outcome.statistics = judged_.statistics(wholeAccuracy(rule_.ball), &wrong);
        outcome.wrong = static_cast<int>(wrong);
    } else {
        const std::size_t wrong = bitsSet(judged_.wrongBits(), judged_.size());
        outcome.wrong = static_cast<int>(wrong);
        if (judged_.drawsWithCall() > 0) {
            outcome.statistics.accuracy =
                accuracyOf(wrong, judged_.drawsWithCall(), wholeAccuracy(rule_.ball));
        }
    }
    outcome.judged = static_cast<int>(judged_.size());
    if (rule_.killsClass()) {
        outcome.broad = judged_.counts(count_).broad;
    }
}

}  // namespace strikeout
