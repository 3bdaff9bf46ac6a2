#include "core/prediction/result_token.h"

#include "core/calls/call_rule.h"

namespace strikeout {

std::string redToken(double value) {
    return keyText(CallRule::red(), shownNumber(Ball::Red, value));
}

std::optional<std::string> blueToken(double value, std::optional<BlueMode> mode) {
    const auto rule = callRule(Ball::Blue, mode);
    if (!rule) {
        return std::nullopt;
    }
    return keyText(*rule, callKey(*rule, shownNumber(Ball::Blue, value)));
}

}  // namespace strikeout
