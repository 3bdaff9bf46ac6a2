#include "core/prediction/result_token.h"

namespace strikeout {
namespace {

std::string tokenOf(const CallRule& rule, double value) {
    return keyText(rule, callKey(rule, shownCall(rule, value)));
}

}  // namespace

std::string redToken(double value, FormulaKind kind, const Game& game) {
    return tokenOf(CallRule::red(kind).of(game), value);
}

std::optional<std::string> blueToken(double value, std::optional<BlueMode> mode, FormulaKind kind,
                                     const Game& game) {
    const auto rule = callRule(Ball::Blue, mode);
    if (!rule || !kindFitsMode(rule->withKind(kind)) ||
        (rule->byClass() && !judgesBlueClass(game))) {
        return std::nullopt;
    }
    return tokenOf(rule->withKind(kind).of(game), value);
}

}  // namespace strikeout
