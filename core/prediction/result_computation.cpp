#include "core/prediction/result_computation.h"

#include "core/formula/formula.h"
#include "core/formula/game_names.h"
#include "core/prediction/result_token.h"

namespace strikeout {

std::optional<std::string> resultToken(Ball ball, std::string_view formula,
                                       const DrawHistory& history, std::string_view issue,
                                       std::optional<BlueMode> mode, FormulaKind kind) {
    if (ball == Ball::Blue && (!mode || !kindFitsMode(CallRule::blue(*mode, kind)))) {
        return std::nullopt;
    }
    const auto index = history.indexOf(issue);
    if (!index) {
        return std::nullopt;
    }
    if (!checkGameNames(formula, history.game())) {
        return std::nullopt;
    }
    const auto program = compileFormula(formula);
    if (!program) {
        return std::nullopt;
    }
    if (*index >= drawsWithValue(**program, history)) {
        return std::nullopt;  // the draws the formula reads before this one are not recorded
    }
    if (!noCallReason(**program, history, *index).empty()) {
        return std::nullopt;  // it reads a drawn order the draws there lack
    }
    const auto values = evaluateFormula(**program, history, *index, 1);
    if (!values || values->empty()) {
        return std::nullopt;
    }
    if (ball == Ball::Red) {
        return redToken(values->front(), kind, history.game());
    }
    return blueToken(values->front(), mode, kind, history.game());
}

void appendToken(std::string& resultText, std::string_view token) {
    resultText += token;
    resultText += ',';
}

std::string issueFault(const DrawHistory& history, std::string_view issue) {
    if (history.size() == 0) {
        return "开奖记录是空的，请先更新开奖记录";
    }
    if (!history.indexOf(issue)) {
        return "期号 " + std::string(issue) + " 不在开奖记录中";
    }
    return {};
}

}  // namespace strikeout
