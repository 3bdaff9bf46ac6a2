// A formula on 32-bit whole numbers. Before a run, each value's range over this history is
// worked out from the ranges of the columns it reads and the steps it takes; when every step is
// one that keeps whole numbers whole and every range stays within ±(2^31 - 1), the whole
// numbers hold exactly the values the doubles would, and the calls are folded from them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/formula/program.h"
#include "core/formula/whole_kernels.h"

namespace strikeout {
namespace {

constexpr std::int64_t kWholeLimit = 2147483647;  // 2^31 - 1
constexpr std::int64_t kDivisionLimit = 8388607;  // 2^23 - 1: exact quotients in singles
constexpr std::int64_t kSmallLimit = 32767;       // 2^15 - 1: wholeCallsSmall folds these
// Draws worked out together: sixteen whole columns of them fit the first-level cache.
constexpr std::size_t kWholeBlock = 512;

// The least and the greatest value a slot holds on any draw.
struct Range {
    std::int64_t least = 0;
    std::int64_t greatest = 0;
};

std::int64_t magnitude(Range r) {
    return std::max(-r.least, r.greatest);
}

struct WholeStep {
    WholeKernel kernel = nullptr;  // null: the step may leave whole numbers
    Range range;
};

WholeStep division(WholeKernel kernel, Range a, Range b, bool remainder) {
    if (magnitude(a) > kDivisionLimit || magnitude(b) > kDivisionLimit) {
        return {};
    }
    if (!remainder) {
        return {kernel, {-magnitude(a), magnitude(a)}};
    }
    // The remainder has the sign of the left operand and is smaller than the divisor.
    const std::int64_t bound = std::max<std::int64_t>(0, std::min(magnitude(a), magnitude(b) - 1));
    return {kernel, {a.least >= 0 ? 0 : -bound, a.greatest <= 0 ? 0 : bound}};
}

WholeStep wholeStep(OpCode op, const Range* in) {
    const Range a = in[0];
    const Range b = in[1];
    const Range c = in[2];
    switch (op) {
        case OpCode::Negate:
            return {wholeNegate, {-a.greatest, -a.least}};
        case OpCode::Add:
            return {wholeAdd, {a.least + b.least, a.greatest + b.greatest}};
        case OpCode::Subtract:
            return {wholeSubtract, {a.least - b.greatest, a.greatest - b.least}};
        case OpCode::Multiply: {
            // Each factor within ±(2^31 - 1): the corner products fit 64 bits.
            const std::int64_t corners[] = {a.least * b.least, a.least * b.greatest,
                                            a.greatest * b.least, a.greatest * b.greatest};
            return {wholeMultiply,
                    {*std::min_element(std::begin(corners), std::end(corners)),
                     *std::max_element(std::begin(corners), std::end(corners))}};
        }
        case OpCode::Abs:
            if (a.least >= 0) {
                return {wholeAbs, a};
            }
            if (a.greatest <= 0) {
                return {wholeAbs, {-a.greatest, -a.least}};
            }
            return {wholeAbs, {0, magnitude(a)}};
        case OpCode::Int:
        case OpCode::Fix:
        case OpCode::Round:
            return {wholeCopy, a};  // a whole number is its own whole part
        case OpCode::Sgn:
            return {wholeSign,
                    {a.least < 0   ? -1
                     : a.least > 0 ? 1
                                   : 0,
                     a.greatest > 0   ? 1
                     : a.greatest < 0 ? -1
                                      : 0}};
        case OpCode::Max:
            return {wholeMax, {std::max(a.least, b.least), std::max(a.greatest, b.greatest)}};
        case OpCode::Min:
            return {wholeMin, {std::min(a.least, b.least), std::min(a.greatest, b.greatest)}};
        case OpCode::Iif:
            return {wholeChoose, {std::min(b.least, c.least), std::max(b.greatest, c.greatest)}};
        case OpCode::Equal:
            return {wholeEqual, {-1, 0}};
        case OpCode::NotEqual:
            return {wholeNotEqual, {-1, 0}};
        case OpCode::Less:
            return {wholeLess, {-1, 0}};
        case OpCode::Greater:
            return {wholeGreater, {-1, 0}};
        case OpCode::LessEqual:
            return {wholeLessEqual, {-1, 0}};
        case OpCode::GreaterEqual:
            return {wholeGreaterEqual, {-1, 0}};
        case OpCode::IntegerDivide:
            return division(wholeIntegerDivide, a, b, false);
        case OpCode::Modulo:
            return division(wholeModulo, a, b, true);
        default:
            return {};
    }
}

bool withinLimit(Range r) {
    return r.least >= -kWholeLimit && r.greatest <= kWholeLimit;
}

// Per-thread working space, reused by every whole run on the thread.
struct WholeSpace {
    std::vector<Range> ranges;
    std::vector<WholeKernel> kernels;
    std::vector<const std::int32_t*> columns;
    std::vector<const std::int32_t*> slots;
    std::vector<std::int32_t> values;
};

WholeSpace& wholeSpace() {
    thread_local WholeSpace instance;
    return instance;
}

}  // namespace

bool Program::callsOnWholeNumbers(const DrawHistory& history, std::size_t first, std::size_t count,
                                  std::uint8_t* red, std::uint8_t* blue) const {
    return callsOnWhole(history, first, count, {red, blue, nullptr}).kind ==
           WholeOutcome::Kind::Calls;
}

Program::WholeOutcome Program::callsOnWhole(const DrawHistory& history, std::size_t first,
                                            std::size_t count, const CallOutputs& out) const {
    const WholeOutcome notWhole;
    if (ownNoCalls_) {
        return notWhole;  // 无 is no whole number; a last year's column may lack values
    }
    WholeSpace& space = wholeSpace();
    const std::size_t inputCount = inputs_.size();
    const std::size_t constantCount = constants_.size();
    const auto temporaries = static_cast<std::size_t>(temporaries_);
    const std::size_t slotCount = inputCount + constantCount + temporaries;
    space.ranges.assign(slotCount, Range{});
    space.columns.resize(inputCount);
    for (std::size_t k = 0; k < inputCount; ++k) {
        const DrawHistory::WholeColumn column = history.wholeColumn(inputs_[k].column);
        if (column.values == nullptr) {
            return notWhole;
        }
        space.columns[k] = column.values;
        space.ranges[k] = {column.least, column.greatest};
    }
    for (std::size_t k = 0; k < constantCount; ++k) {
        const double value = constants_[k];
        if (!(std::fabs(value) <= static_cast<double>(kWholeLimit)) || value != std::floor(value)) {
            return notWhole;
        }
        const auto whole = static_cast<std::int64_t>(value);
        space.ranges[inputCount + k] = {whole, whole};
    }
    space.kernels.resize(code_.size());
    bool choosing = false;
    for (std::size_t i = 0; i < code_.size(); ++i) {
        const Instruction& instruction = code_[i];
        Range in[3];
        for (std::size_t k = 0; k < 3; ++k) {
            if (instruction.operands[k] != kNoSlot) {
                in[k] = space.ranges[instruction.operands[k]];
            }
        }
        const WholeStep step = wholeStep(instruction.op, in);
        if (step.kernel == nullptr || !withinLimit(step.range)) {
            return notWhole;
        }
        choosing = choosing || instruction.op == OpCode::Iif;
        space.kernels[i] = step.kernel;
        space.ranges[instruction.result] = step.range;
    }
    if (count == 0) {
        return {WholeOutcome::Kind::Calls};
    }

    const std::size_t block = std::min(count, kWholeBlock);
    space.values.resize((constantCount + temporaries) * kWholeBlock);
    space.slots.assign(slotCount, nullptr);
    for (std::size_t k = 0; k < constantCount; ++k) {
        std::int32_t* column = space.values.data() + k * kWholeBlock;
        wholeFill(column, static_cast<std::int32_t>(constants_[k]), block);
        space.slots[inputCount + k] = column;
    }
    for (std::size_t k = 0; k < temporaries; ++k) {
        space.slots[inputCount + constantCount + k] =
            space.values.data() + (constantCount + k) * kWholeBlock;
    }
    const auto fold =
        magnitude(space.ranges[resultSlot_]) <= kSmallLimit ? wholeCallsSmall : wholeCalls;
    auto slot = [&](std::uint16_t index) {
        return index == kNoSlot ? nullptr : space.slots[index];
    };
    for (std::size_t offset = 0; offset < count; offset += kWholeBlock) {
        const std::size_t n = std::min(kWholeBlock, count - offset);
        for (std::size_t k = 0; k < inputCount; ++k) {
            space.slots[k] =
                space.columns[k] + first + offset + static_cast<std::size_t>(inputs_[k].lag);
        }
        std::size_t failed = n;  // the first draw of the block with a divisor of 0
        for (std::size_t i = 0; i < code_.size(); ++i) {
            const Instruction& instruction = code_[i];
            if (space.kernels[i](const_cast<std::int32_t*>(space.slots[instruction.result]),
                                 slot(instruction.operands[0]), slot(instruction.operands[1]),
                                 slot(instruction.operands[2]), n)) {
                continue;
            }
            // Every step but iif carries a failure on to the formula's value, so the formula
            // fails at the first draw where some divisor is 0. An iif drops the failures of
            // the branch it does not take: the doubles tell.
            if (choosing) {
                return notWhole;
            }
            // The result never shares a slot with an operand: the divisor is still there.
            const std::int32_t* divisor = slot(instruction.operands[1]);
            failed = std::min<std::size_t>(
                failed, static_cast<std::size_t>(std::find(divisor, divisor + n, 0) - divisor));
        }
        if (failed < n) {
            return {WholeOutcome::Kind::FailsAt, first + offset + failed};
        }
        if (out.tails != nullptr) {
            wholeTails(space.slots[resultSlot_], n, out.tails + offset);
        } else {
            fold(space.slots[resultSlot_], n, out.red + offset, out.blue + offset, history.game());
        }
    }
    return {WholeOutcome::Kind::Calls};
}

}  // namespace strikeout
