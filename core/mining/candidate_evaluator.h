#pragma once
// One mined formula back-tested over a window of the history without going through its text:
// the postfix steps become column instructions (constant parts worked out once, as the formula
// compiler does), run with the formula engine's own column kernels a block at a time, folded
// into calls (numbers, or tail digits for a tail kill) and judged by the judged-calls column of
// core/calls under the call rule, the formula kind included. The statistics are those of the
// formula back-test over a history that holds only the window's draws.
//
// One evaluator per thread: it keeps its working columns between candidates.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/calls/call_rule.h"
#include "core/calls/judged_calls.h"
#include "core/common/run_statistics.h"
#include "core/formula/operation.h"
#include "core/history/draw_history.h"
#include "core/mining/formula_space.h"
#include "core/mining/whole_columns.h"

namespace strikeout {

struct CandidateOutcome {
    bool rejected = false;  // the formula fails on some draw of the window
    int judged = 0;         // calls judged: fewer where draws make no call
    int wrong = 0;          // wrong calls among the judged ones
    int broad = 0;          // tail kills: judged calls naming four reds or two blues
    RunStatistics statistics;
    // The chance of as many right calls or more, worked out by the miner where the ranking needs
    // it: when candidates may differ in their calls judged (some draws of the window lack their
    // drawn order), and for tail kills, whose calls differ in their chance.
    double pValue = 1;

    CallCounts counts() const { return {judged, judged - wrong, broad}; }
    bool operator==(const CandidateOutcome&) const = default;
};

class CandidateEvaluator {
public:
    // The window is draws [first, first + count) of `history` (newest first), count >= 2.
    // nameColumns[i] is the history column of the space's name i.
    CandidateEvaluator(const DrawHistory& history, std::size_t first, std::size_t count,
                       std::vector<int> nameColumns, CallRule rule);

    // `runs`: the statistics' runs are worked out too; without them the statistics hold the
    // accuracy alone, until addRuns.
    CandidateOutcome evaluate(const MinedFormula& formula, bool runs = true);
    // The runs of the last formula evaluated (not rejected) into its outcome.
    void addRuns(CandidateOutcome& outcome) const;

    static constexpr std::uint8_t kNoKey = 0xFF;

    // The calls of the last formula evaluated (not rejected), one per draw of the window:
    // numbers, 0/1 for a blue class or tail digits; kNoKey on a draw that makes no call (the
    // formula reads the drawn order, which the draw lacks).
    const std::vector<std::uint8_t>& calls() const { return calls_; }
    // A 64-bit hash of calls(): formulas with the same calls on every draw behave alike.
    std::uint64_t behaviour() const;

private:
    // An operand: a history column (0 <= index < kConstantBase), a constant's block
    // (kConstantBase + k) or a temporary block (-1 - k).
    struct Instruction {
        ColumnKernel kernel;
        int result;  // a working block
        int a;
        int b;  // kNone for abs
    };
    static constexpr int kConstantBase = 1 << 20;
    // An instruction over whole numbers: its operand b is a column or, by its form, the
    // constant c.
    struct WholeInstruction {
        WholeKernel kernel;
        int result;  // a working block
        int a;
        int b;  // kNone unless the form reads two columns
        double c;
        // The operation and form, while abs may still be joined to it.
        std::optional<WholeOperation> operation;
        WholeForm form;
    };

    // The draws of the window that make no call for the last formula compiled; null: none.
    const std::uint8_t* noCalls() const {
        return readsDrawnOrder_ && !noCall_.empty() ? noCall_.data() : nullptr;
    }
    static constexpr int kNone = 1 << 30;

    bool compile(const MinedFormula& formula);
    // The steps into whole-number instructions, when every name of the window is whole; false
    // when the formula is better left to the general instructions (a single leaf, a constant
    // part that fails).
    bool compileWhole(const MinedFormula& formula);
    bool evaluateWhole(CandidateOutcome& outcome, bool runs);
    // The calls' numbers of the rule (red, blue or tail digits), one per draw of the window.
    std::uint8_t* numbers();
    int takeBlock();
    const double* column(int operand, std::size_t offset) const;
    // Judges the calls' numbers (red, blue or tail digits; they may be calls() itself).
    void judge(CandidateOutcome& outcome, bool runs, const std::uint8_t* numbers);

    const DrawHistory& history_;
    std::size_t first_;
    std::size_t count_;
    std::vector<int> nameColumns_;
    CallRule rule_;

    std::vector<Instruction> code_;
    std::vector<WholeInstruction> wholeCode_;
    // Every name's column holds whole numbers (or NaN) over the window.
    bool whole_ = false;
    int result_ = 0;
    std::vector<double> blocks_;          // temporaries, kBlockSize each
    std::vector<bool> busy_;              // temporaries in use while compiling
    std::vector<double> constantBlocks_;  // constants, kBlockSize each
    std::vector<double> absolute_;
    std::vector<std::uint8_t> red_;
    std::vector<std::uint8_t> blue_;
    std::vector<std::uint8_t> tails_;   // tail kills only
    std::vector<std::uint8_t> calls_;   // keys
    std::vector<std::uint8_t> noCall_;  // the window's draws without a drawn order; empty: none
    bool readsDrawnOrder_ = false;
    // behaviour() of the last formula, when worked out block by block with its calls.
    bool hashed_ = false;
    std::uint64_t hash_ = 0;
    JudgedCalls judged_;
};

}  // namespace strikeout
