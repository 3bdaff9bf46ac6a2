#include "core/calls/call_rule.h"

#include "core/common/number_text.h"
#include "core/formula/formula.h"

namespace strikeout {

int calledNumber(Ball ball, double value) {
    const std::int64_t whole = wholePartWithAllowance(value);
    return ball == Ball::Red ? redFold(whole) : blueFold(whole);
}

int shownNumber(Ball ball, double value) {
    return ball == Ball::Red ? redFold(wholePartWithAllowance(value))
                             : blueFold(wholePartCut(value));
}

void callKeys(const CallRule& rule, const std::uint8_t* numbers, std::size_t n,
              std::uint8_t* keys) {
    if (!rule.byClass()) {
        std::copy(numbers, numbers + n, keys);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = static_cast<std::uint8_t>(callKey(rule, numbers[i]));
    }
}

std::string keyText(const CallRule& rule, int key) {
    if (rule.byClass() && rule.blueMode == BlueMode::Parity) {
        return key == 1 ? "单" : "双";
    }
    if (rule.byClass()) {
        return key == 1 ? "大" : "小";
    }
    return integerText(key);
}

std::vector<int> drawnKeys(const CallRule& rule, const DrawHistory& history, std::size_t draw) {
    if (rule.ball == Ball::Red) {
        const auto reds = history.reds(draw);
        return {reds.begin(), reds.end()};
    }
    return {callKey(rule, history.blue(draw))};
}

}  // namespace strikeout
