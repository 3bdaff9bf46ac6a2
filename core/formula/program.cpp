/*
 * Runs a compiled formula over a window of draws, block by block, passing each draw's absolute
 * result to a sink, and works out which draws make no call. A Program holds its inputs (a draw
 * column and lag each), constants, temporaries and an instruction list. runBlocks lays these out
 * as slot pointers over a per-thread Scratch and applies the instructions to each block in turn.
 * run, foldedCalls and runInto check the window against drawsWithValue, take the no-call mask from
 * noCallsOf and give runBlocks their own sink. When a value that is not finite falls outside the
 * no-call draws, the run stops and the reason is recomputed from the syntax tree, which tree()
 * parses from the text on first use if the program holds none.
 */
#include "core/formula/program.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/formula/column_kernels.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula_messages.h"
#include "core/formula/parser.h"
#include "core/formula/reference_evaluator.h"

namespace strikeout {
namespace {

// Per-thread working space, reused by every run on the thread so that evaluating many small
// windows allocates nothing.
struct Scratch {
    // Constants, then temporaries, each a column of kBlockSize doubles laid end to end.
    std::vector<double> values;
    // One pointer per slot number, in the order the instructions index them: inputs, then
    // constants, then temporaries.
    std::vector<const double*> slots;
    // The absolute values of one block, as the sink receives them.
    std::vector<double> absolute;
};

Scratch& scratch() {
    thread_local Scratch instance;
    return instance;
}

// The reason the formula fails on draw `index`, from the reference evaluator.
Error failureAt(const Program& program, const DrawHistory& history, std::size_t index) {
    return Error{failureMessageAt(program.tree(), history, index)};
}

}  // namespace

Program::Program(std::optional<SyntaxNode> tree, std::string text, std::vector<Input> inputs,
                 std::vector<double> constants, int temporaries, std::vector<Instruction> code,
                 std::uint16_t resultSlot, bool readsNone)
    : tree_(std::move(tree)),
      text_(std::move(text)),
      inputs_(std::move(inputs)),
      constants_(std::move(constants)),
      temporaries_(temporaries),
      code_(std::move(code)),
      resultSlot_(resultSlot) {
    // A formula that writes 无 or reads a last year's draw is evaluated draw by draw to find its
    // no-call draws; otherwise only the drawn-order lags decide.
    ownNoCalls_ = readsNone;
    for (const Input& input : inputs_) {
        ownNoCalls_ = ownNoCalls_ || draw_columns::readsLastYear(input.column);
        lag_ = std::max(lag_, input.lag);
        // Each distinct lag read from the kMostRedsDrawn drawn-order columns is kept once, for
        // noCallDraws and drawLackingOrder.
        const bool drawnOrder = input.column >= draw_columns::kDrawnOrder &&
                                input.column < draw_columns::kDrawnOrder + kMostRedsDrawn;
        if (drawnOrder && std::find(drawnOrderLags_.begin(), drawnOrderLags_.end(), input.lag) ==
                              drawnOrderLags_.end()) {
            drawnOrderLags_.push_back(input.lag);
        }
    }
}

bool Program::noCallDraws(const DrawHistory& history, std::size_t first, std::size_t count,
                          std::vector<std::uint8_t>& noCall) const {
    // A history lacking nothing gives no no-call draws, and noCall is left untouched.
    if (!lacksValuesIn(history)) {
        return false;
    }
    bool some = false;
    if (ownNoCalls_) {
        // Draw by draw: a value of 无, a last year's draw not held, a drawn order lacking.
        const SyntaxNode& formula = tree();
        for (std::size_t k = 0; k < count; ++k) {
            if (makesNoCall(evaluateAtDraw(formula, history, first + k))) {
                if (!some) {
                    // The mask is sized and zeroed only once a first no-call draw turns up, so a
                    // window with none writes nothing and returns false.
                    noCall.assign(count, 0);
                    some = true;
                }
                noCall[k] = 1;
            }
        }
        return some;
    }
    // No draw holds its drawn order (大乐透's bundled history): draw first + k makes no call
    // wherever draw first + k + lag is in the history, for any lag read.
    if (history.drawsWithoutDrawnOrder() == history.size()) {
        for (const int lag : drawnOrderLags_) {
            const std::size_t from = first + static_cast<std::size_t>(lag);
            // Draw first + k reads draw from + k, which is held while from + k < size: with size
            // 100, first 90, count 20 and lag 5, from is 95 and draws k = 0 to 4 are marked.
            const std::size_t lacking =
                from < history.size() ? std::min(count, history.size() - from) : 0;
            if (lacking == 0) {
                continue;
            }
            if (!some) {
                noCall.assign(count, 0);
                some = true;
            }
            std::fill(noCall.begin(), noCall.begin() + static_cast<std::ptrdiff_t>(lacking), 1);
        }
        return some;
    }
    for (const int lag : drawnOrderLags_) {
        // Draw first + k reads the drawn order of draw first + k + lag.
        const std::size_t from = first + static_cast<std::size_t>(lag);
        for (const std::size_t lacking : history.withoutDrawnOrder()) {
            // Testing lacking < from first keeps the unsigned lacking - from from wrapping; the
            // result is k within the window.
            if (lacking < from || lacking - from >= count) {
                continue;
            }
            if (!some) {
                noCall.assign(count, 0);
                some = true;
            }
            noCall[lacking - from] = 1;
        }
    }
    return some;
}

std::optional<std::size_t> Program::drawLackingOrder(const DrawHistory& history,
                                                     std::size_t index) const {
    std::optional<std::size_t> lacking;
    if (!lacksValuesIn(history)) {
        return lacking;
    }
    // The earliest index read through any drawn-order lag that lacks its order: with lags 0 and 3
    // and only draw index + 3 lacking, that index is returned.
    for (const int lag : drawnOrderLags_) {
        const std::size_t at = index + static_cast<std::size_t>(lag);
        if (at < history.size() && history.lacksDrawnOrder(at) && (!lacking || at < *lacking)) {
            lacking = at;
        }
    }
    return lacking;
}

const std::uint8_t* Program::noCallsOf(const DrawHistory& history, std::size_t first,
                                       std::size_t count) const {
    // One buffer per thread, so the pointer returned holds only until the next call on this
    // thread.
    thread_local std::vector<std::uint8_t> noCall;
    return noCallDraws(history, first, count, noCall) ? noCall.data() : nullptr;
}

const SyntaxNode& Program::tree() const {
    // Parsed at most once, even across threads; a text that no longer parses leaves an empty node.
    std::call_once(treeRead_, [this] {
        if (!tree_) {
            // The text was read once already, so it reads again.
            auto tree = parseFormula(text_);
            tree_ = tree ? std::move(tree.value()) : SyntaxNode{};
        }
    });
    return *tree_;
}

template <class Sink>
std::optional<std::size_t> Program::runBlocks(const DrawHistory& history, std::size_t first,
                                              std::size_t count, const std::uint8_t* noCall,
                                              Sink&& sink) const {
    if (count == 0) {
        return std::nullopt;
    }
    // Constants are filled only up to the first block's length, since no later block is longer.
    const std::size_t block = std::min(count, kBlockSize);
    Scratch& space = scratch();
    const std::size_t inputCount = inputs_.size();
    const std::size_t constantCount = constants_.size();
    const std::size_t slotCount =
        inputCount + constantCount + static_cast<std::size_t>(temporaries_);
    // Inputs need no storage here: their slots point straight into the history's columns.
    space.values.resize((constantCount + static_cast<std::size_t>(temporaries_)) * kBlockSize);
    space.slots.assign(slotCount, nullptr);
    space.absolute.resize(kBlockSize);
    for (std::size_t k = 0; k < constantCount; ++k) {
        double* column = space.values.data() + k * kBlockSize;
        std::fill(column, column + block, constants_[k]);
        space.slots[inputCount + k] = column;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(temporaries_); ++k) {
        space.slots[inputCount + constantCount + k] =
            space.values.data() + (constantCount + k) * kBlockSize;
    }
    // kNoSlot marks an operand the instruction does not use.
    auto slot = [&](std::uint16_t index) {
        return index == kNoSlot ? nullptr : space.slots[index];
    };
    for (std::size_t offset = 0; offset < count; offset += kBlockSize) {
        const std::size_t n = std::min(kBlockSize, count - offset);
        for (std::size_t k = 0; k < inputCount; ++k) {
            const Input& input = inputs_[k];
            // Input slots move with each block: draw first + offset + i reads its column lag
            // places further along.
            space.slots[k] =
                history.column(input.column) + first + offset + static_cast<std::size_t>(input.lag);
        }
        for (const Instruction& instruction : code_) {
            // Each instruction runs over the whole block before the next, so a later one may read
            // an earlier one's result slot.
            instruction.kernel(const_cast<double*>(space.slots[instruction.result]),
                               slot(instruction.operands[0]), slot(instruction.operands[1]),
                               slot(instruction.operands[2]), n);
        }
        double* absolute = space.absolute.data();
        bool finite = absoluteValues(absolute, space.slots[resultSlot_], n);
        if (noCall != nullptr) {
            // A draw that makes no call has no value to fail with: 0 stands there.
            for (std::size_t i = 0; i < n; ++i) {
                absolute[i] = noCall[offset + i] != 0 ? 0.0 : absolute[i];
            }
            // With a mask, a block whose only non-finite values fell on no-call draws counts as
            // finite again.
            finite = finite ||
                     std::all_of(absolute, absolute + n, [](double v) { return std::isfinite(v); });
        }
        if (!finite) {
            // The first non-finite draw gives the index the caller reports; failed < n guards the
            // case where none is found.
            const std::size_t failed = static_cast<std::size_t>(
                std::find_if(absolute, absolute + n, [](double v) { return !std::isfinite(v); }) -
                absolute);
            if (failed < n) {
                return first + offset + failed;
            }
        }
        sink(absolute, offset, n);
    }
    return std::nullopt;
}

Status Program::run(const DrawHistory& history, std::size_t first, std::size_t count,
                    const BlockSink& sink) const {
    const std::size_t usable = drawsWithValue(history);
    // Checked in two steps so first + count cannot overflow: with 100 usable draws, first 98 and
    // count 5, 5 > 2 fails.
    if (first > usable || count > usable - first) {
        return Error{formula_messages::kOutsideHistory};
    }
    if (const auto failed =
            runBlocks(history, first, count, noCallsOf(history, first, count), sink)) {
        return failureAt(*this, history, *failed);
    }
    return success();
}

Status Program::callsOf(const DrawHistory& history, std::size_t first, std::size_t count,
                        std::uint8_t* red, std::uint8_t* blue) const {
    return foldedCalls(history, first, count, {red, blue, nullptr});
}

Status Program::tailsOf(const DrawHistory& history, std::size_t first, std::size_t count,
                        std::uint8_t* tails) const {
    return foldedCalls(history, first, count, {nullptr, nullptr, tails});
}

Status Program::foldedCalls(const DrawHistory& history, std::size_t first, std::size_t count,
                            const CallOutputs& out) const {
    const std::size_t usable = drawsWithValue(history);
    if (first > usable || count > usable - first) {
        return Error{formula_messages::kOutsideHistory};
    }
    // A whole-window path may settle the calls or the failing draw without any block run; any
    // other outcome falls back to runBlocks.
    const WholeOutcome whole = callsOnWhole(history, first, count, out);
    if (whole.kind == WholeOutcome::Kind::Calls) {
        return success();
    }
    if (whole.kind == WholeOutcome::Kind::FailsAt) {
        return failureAt(*this, history, whole.draw);
    }
    if (const auto failed = runBlocks(history, first, count, noCallsOf(history, first, count),
                                      [&](const double* values, std::size_t offset, std::size_t n) {
                                          // callsOf passes only red and blue and tailsOf only
                                          // tails, so one pointer decides the fold.
                                          if (out.tails != nullptr) {
                                              foldTails(values, n, out.tails + offset);
                                          } else {
                                              foldCalls(values, n, out.red + offset,
                                                        out.blue + offset, history.game());
                                          }
                                      })) {
        return failureAt(*this, history, *failed);
    }
    return success();
}

bool Program::runInto(const DrawHistory& history, std::size_t first, std::size_t count,
                      double* values) const {
    const std::size_t usable = drawsWithValue(history);
    if (first > usable || count > usable - first) {
        return false;
    }
    // False both outside the usable draws and when a draw's value is not finite; values may be
    // partly written by then.
    return !runBlocks(history, first, count, noCallsOf(history, first, count),
                      [values](const double* block, std::size_t offset, std::size_t n) {
                          std::copy(block, block + n, values + offset);
                      });
}

}  // namespace strikeout
