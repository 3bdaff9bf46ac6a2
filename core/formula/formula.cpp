#include "core/formula/formula.h"

#include "core/formula/formula_messages.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"

namespace strikeout {

// compileFormula is in parser.cpp: the parser builds the program as it reads.

std::size_t drawsWithValue(const Program& program, const DrawHistory& history) {
    return program.drawsWithValue(history);
}

std::vector<std::uint8_t> noCallDraws(const Program& program, const DrawHistory& history,
                                      std::size_t first, std::size_t count) {
    std::vector<std::uint8_t> noCall;
    program.noCallDraws(history, first, count, noCall);
    return noCall;
}

std::string noCallReason(const Program& program, const DrawHistory& history, std::size_t index) {
    if (program.makesOwnNoCalls()) {
        return noCallMessageAt(program.tree(), history, index);
    }
    const auto lacking = program.drawLackingOrder(history, index);
    if (!lacking) {
        return {};
    }
    return "期号 " + history.issue(*lacking) + " " + formula_messages::kNoDrawnOrder +
           formula_messages::kNoCallThere;
}

Result<std::vector<double>> evaluateFormula(const Program& program, const DrawHistory& history,
                                            std::size_t first, std::size_t count) {
    std::vector<double> values(count);
    const Status ran = program.run(
        history, first, count, [&](const double* block, std::size_t offset, std::size_t n) {
            std::copy(block, block + n, values.begin() + static_cast<std::ptrdiff_t>(offset));
        });
    if (!ran) {
        return Error{ran.error()};
    }
    return values;
}

}  // namespace strikeout
