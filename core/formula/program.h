#pragma once
// Program: a compiled formula. The instructions run over whole columns of the draw history, a
// block of draws at a time; the syntax tree serves the per-draw reference evaluator, which also
// names the reason when a draw fails. Immutable; may be shared by threads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/formula/operation.h"
#include "core/formula/syntax_tree.h"
#include "core/history/draw_history.h"

namespace strikeout {

class Program {
public:
    // Operand slots: the draw columns the formula reads (inputs), then the constants, then the
    // temporaries.
    static constexpr std::uint16_t kNoSlot = 0xFFFF;

    // A draw column read `lag` draws before: for draw i, value i + lag of the column. A view,
    // never a copy.
    struct Input {
        int column;
        int lag;
    };

    struct Instruction {
        ColumnKernel kernel;
        OpCode op;             // the step the kernel does
        std::uint16_t result;  // a temporary slot, never one of the operands
        std::array<std::uint16_t, 3> operands;
    };

    // With its syntax tree, or without one and with its text, read into the tree when the tree
    // is first asked for.
    // readsNone: the formula names 无.
    Program(std::optional<SyntaxNode> tree, std::string text, std::vector<Input> inputs,
            std::vector<double> constants, int temporaries, std::vector<Instruction> code,
            std::uint16_t resultSlot, bool readsNone = false);

    const SyntaxNode& tree() const;

    // The deepest x[k] the formula reads: the oldest lag() draws of a history have no value.
    int lag() const { return lag_; }
    // How many draws, newest first, the formula can be worked out on.
    std::size_t drawsWithValue(const DrawHistory& history) const {
        const auto lag = static_cast<std::size_t>(lag_);
        return history.size() > lag ? history.size() - lag : 0;
    }

    // Whether the formula reads the drawn order (出k, 出k[n]) of a draw that lacks it somewhere
    // in this history: then some draws make no call (see noCallDraws). Never so on a history
    // where every draw has its drawn order, nor for a formula that reads none. Always so for a
    // formula that names 无 or reads x[去年] (makesOwnNoCalls).
    bool lacksValuesIn(const DrawHistory& history) const {
        return ownNoCalls_ || (!drawnOrderLags_.empty() && history.drawsWithoutDrawnOrder() > 0);
    }
    // A formula that names 无 or reads x[去年]: a draw where its value is 无, or where it reads
    // last year's draw and the history does not hold it, makes no call. Those draws are found by
    // working the formula out draw by draw (evaluateAtDraw), which only such formulas pay for.
    bool makesOwnNoCalls() const { return ownNoCalls_; }
    // The draws of [first, first + count) that make no call: noCall[k] = 1 when the formula
    // reads the drawn order of a draw that lacks it on draw first + k (出k of that draw, 出k[n]
    // of draw first + k + n), or (makesOwnNoCalls) its value there is 无 or it reads a last year's
    // draw that is not held. False, and noCall left as it is, when every draw of the range
    // makes a call. The range must lie within the first drawsWithValue() draws.
    bool noCallDraws(const DrawHistory& history, std::size_t first, std::size_t count,
                     std::vector<std::uint8_t>& noCall) const;
    // The draw whose drawn order the formula reads on draw `index` and which lacks it (the
    // newest such); none when draw `index` makes a call.
    std::optional<std::size_t> drawLackingOrder(const DrawHistory& history,
                                                std::size_t index) const;

    // Receives |formula| for draws [first + offset, first + offset + n).
    using BlockSink = std::function<void(const double* values, std::size_t offset, std::size_t n)>;

    // Runs the formula on draws [first, first + count), block by block, handing each block's
    // absolute values to `sink`. Stops with the reason at the first (newest) draw that fails.
    // A draw that makes no call (noCallDraws) never fails: its value is 0 and means nothing.
    // The range must lie within the first drawsWithValue() draws.
    // Working space is per thread, so `sink` must not run another program on this thread.
    Status run(const DrawHistory& history, std::size_t first, std::size_t count,
               const BlockSink& sink) const;
    // The same into values[0, count), without working out why a draw fails: false where run
    // fails. Allocates nothing once the thread's working space has grown.
    bool runInto(const DrawHistory& history, std::size_t first, std::size_t count,
                 double* values) const;

    // The red and blue calls of draws [first, first + count) (the fold of fold_columns.h),
    // into red[0, count) and blue[0, count); fails as run does. On 32-bit whole numbers when
    // the formula stays on them over this history, otherwise on doubles: the same calls.
    Status callsOf(const DrawHistory& history, std::size_t first, std::size_t count,
                   std::uint8_t* red, std::uint8_t* blue) const;
    // The tail calls of the same draws (foldTails: the last digit of the whole part) into
    // tails[0, count); fails as run does. On whole numbers where it can, as callsOf.
    Status tailsOf(const DrawHistory& history, std::size_t first, std::size_t count,
                   std::uint8_t* tails) const;
    // The same as callsOf on whole numbers only (the range must lie within the draws with a
    // value): false
    // when some step is not a whole-number step, a value might leave ±(2^31 - 1), an operand
    // of \ or mod might leave ±(2^23 - 1), or a divisor is 0; then red and blue hold nothing
    // to use.
    bool callsOnWholeNumbers(const DrawHistory& history, std::size_t first, std::size_t count,
                             std::uint8_t* red, std::uint8_t* blue) const;

private:
    // How a run on whole numbers ended: with the calls, with no whole run (some step, range or
    // divisor does not allow one), or at the first draw where the formula fails.
    struct WholeOutcome {
        enum class Kind { Calls, NotWhole, FailsAt } kind = Kind::NotWhole;
        std::size_t draw = 0;  // FailsAt: the index in the history
    };
    // Where the calls go: red and blue numbers, or (tails not null) tail digits only.
    struct CallOutputs {
        std::uint8_t* red = nullptr;
        std::uint8_t* blue = nullptr;
        std::uint8_t* tails = nullptr;
    };
    WholeOutcome callsOnWhole(const DrawHistory& history, std::size_t first, std::size_t count,
                              const CallOutputs& out) const;
    Status foldedCalls(const DrawHistory& history, std::size_t first, std::size_t count,
                       const CallOutputs& out) const;

    // The index of the first draw that fails, if one does; the range is within the draws with a
    // value.
    // Draws whose noCall byte (relative to first; null: none) is set never fail.
    template <class Sink>
    std::optional<std::size_t> runBlocks(const DrawHistory& history, std::size_t first,
                                         std::size_t count, const std::uint8_t* noCall,
                                         Sink&& sink) const;
    // The no-call bytes of the range in the thread's working space, or null when every draw
    // of it makes a call.
    const std::uint8_t* noCallsOf(const DrawHistory& history, std::size_t first,
                                  std::size_t count) const;

    mutable std::once_flag treeRead_;
    mutable std::optional<SyntaxNode> tree_;
    std::string text_;
    bool ownNoCalls_ = false;
    std::vector<Input> inputs_;
    int lag_ = 0;
    std::vector<int> drawnOrderLags_;  // the lags at which it reads 出1..出6, each once
    std::vector<double> constants_;
    int temporaries_;
    std::vector<Instruction> code_;
    std::uint16_t resultSlot_;
};

}  // namespace strikeout
