#include "core/calls/call_rule.h"

#include <algorithm>

#include "core/common/number_text.h"
#include "core/formula/formula.h"

namespace strikeout {

int calledNumber(const Game& game, Ball ball, double value) {
    return foldNumber(wholePartWithAllowance(value), ball == Ball::Red ? game.reds : game.blues);
}

int shownNumber(const Game& game, Ball ball, double value) {
    return ball == Ball::Red ? foldNumber(wholePartWithAllowance(value), game.reds)
                             : foldNumber(wholePartCut(value), game.blues);
}

int calledTail(double value) {
    return wholePartTail(value);
}

int calledClass(const CallRule& rule, double value) {
    const std::int64_t whole = wholePartWithAllowance(value);
    if (rule.kind.type == FormulaKind::Type::Block) {
        return foldNumber(whole, classCount(rule));
    }
    return static_cast<int>(whole % rule.kind.width);
}

void classCalls(const CallRule& rule, const double* values, std::size_t n, std::uint8_t* calls) {
    for (std::size_t i = 0; i < n; ++i) {
        calls[i] = static_cast<std::uint8_t>(callOf(rule, values[i]));
    }
}

bool isBroadCall(const CallRule& rule, int call) {
    if (!rule.killsClass()) {
        return false;
    }
    if (rule.byTail()) {
        return isBroadTail(*rule.game, rule.ball, call);
    }
    return classSize(rule, call) > smallestClass(rule);
}

std::vector<int> ballsOfCall(const CallRule& rule, int call) {
    if (!rule.killsClass()) {
        return {call};
    }
    std::vector<int> balls;
    for (int n = 1; n <= rule.top(); ++n) {
        if (classOfBall(rule, n) == call) {
            balls.push_back(n);
        }
    }
    return balls;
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
    std::string text;
    if (rule.byTail()) {
        text = "尾" + integerText(key);
    } else if (rule.kind.type == FormulaKind::Type::Residue) {
        text = "路" + integerText(rule.kind.width) + "余" + integerText(key);
    } else if (rule.kind.type == FormulaKind::Type::Block) {
        const std::vector<int> balls = ballsOfCall(rule, key);
        text = "段" + integerText(balls.front());
        text += balls.size() > 1 ? "-" + integerText(balls.back()) : std::string();
    } else if (rule.byClass() && rule.blueMode == BlueMode::Parity) {
        text = key == 1 ? "单" : "双";
    } else if (rule.byClass()) {
        text = key == 1 ? "大" : "小";
    } else {
        text = integerText(key);
    }
    return rule.picks() ? "胆" + text : text;
}

std::vector<int> drawnKeys(const CallRule& rule, const DrawHistory& history, std::size_t draw) {
    const Game& game = history.game();
    std::vector<int> balls;
    if (rule.ball == Ball::Red) {
        const auto reds = history.reds(draw);
        balls.assign(reds.begin(), reds.begin() + game.redsDrawn);
    } else {
        balls.push_back(history.blue(draw));
        for (int k = 1; k < game.bluesDrawn; ++k) {
            balls.push_back(history.ballBytes(kFirstBackBall + k)[draw]);
        }
    }
    if (!rule.killsClass()) {
        if (rule.ball == Ball::Blue) {
            for (int& ball : balls) {
                ball = callKey(rule, ball);
            }
        }
        return balls;
    }
    std::vector<int> tails;
    for (int ball : balls) {
        const int key = classOfBall(rule, ball);
        if (std::find(tails.begin(), tails.end(), key) == tails.end()) {
            tails.push_back(key);
        }
    }
    return tails;
}

}  // namespace strikeout
