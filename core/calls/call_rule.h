#pragma once
// What makes a call right: the judging rules of every colour and blue mode, one call at a time.
//
// A formula's value for a draw is a call about the draw that follows it: the call made from
// draw j (newest first, so the following draw is j - 1) is judged against draw j - 1. A red
// call names a number of 1..33 that should not be among the six reds; a blue call names a
// number of 1..16 that should not be the blue, or (单双, 大小) a class the blue should not be
// of. Each use of a call reads its number, its key and its verdict here; the columns of calls
// judged at once are in judged_calls.h.
//
// A formula kind (number kill, tail kill, pick) joins CallRule as one more field: the number
// a value calls (calledNumber), the key it votes for (callKey), the keys a draw holds
// (drawnKeys), the key's text (keyText) and the verdict (callIsWrong, and the column judge of
// judged_calls.cpp) are the places that then read it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/history/draw_history.h"

namespace strikeout {

// The colour a call is about: red numbers (1..33) or the blue (1..16, or its class).
enum class Ball { Red, Blue };

// How a blue call is judged and shown: as a single number, as odd or even, or as small (1..8)
// or big (9..16).
enum class BlueMode { SingleNumber, Parity, Size };

struct CallRule {
    Ball ball = Ball::Red;
    BlueMode blueMode = BlueMode::SingleNumber;  // blue only

    static constexpr CallRule red() { return {Ball::Red, BlueMode::SingleNumber}; }
    static constexpr CallRule blue(BlueMode mode = BlueMode::SingleNumber) {
        return {Ball::Blue, mode};
    }
    // A blue call judged by its class (单双, 大小) rather than its number.
    constexpr bool byClass() const {
        return ball == Ball::Blue && blueMode != BlueMode::SingleNumber;
    }
    bool operator==(const CallRule&) const = default;
};

// The rule of a colour and a blue page's mode; none for the blue page with no mode chosen,
// where every call counts as wrong (and nothing is shown).
constexpr std::optional<CallRule> callRule(Ball ball, std::optional<BlueMode> mode) {
    if (ball == Ball::Red) {
        return CallRule::red();
    }
    if (!mode) {
        return std::nullopt;
    }
    return CallRule::blue(*mode);
}

// The number a formula's value (|formula|, finite) calls as it is judged: its whole part, a
// fraction above 0.999999999999 counting as the next whole number, folded into 1..33 or 1..16.
// The column form of the same rule is foldCalls (core/formula/fold_columns.h).
int calledNumber(Ball ball, double value);

// The number as the computation shows it and a vote counts it: the red as judged; the blue
// from the whole part cut, with no allowance (so 32.9999999999995 shows 16, not 1).
int shownNumber(Ball ball, double value);

// The key a call stands for: the number itself, or for a blue class 1 (单, odd; 大, 9..16) or
// 0 (双, even; 小, 1..8).
constexpr int callKey(const CallRule& rule, int number) {
    if (!rule.byClass()) {
        return number;
    }
    return rule.blueMode == BlueMode::Parity ? number % 2 : (number > 8 ? 1 : 0);
}

// keys[i] = callKey(rule, numbers[i]) for i < n.
void callKeys(const CallRule& rule, const std::uint8_t* numbers, std::size_t n, std::uint8_t* keys);

// "5" for a number; "单"/"双" or "大"/"小" for a blue class key.
std::string keyText(const CallRule& rule, int key);

// The keys draw `draw` holds: its six reds, its blue, or the blue's class.
std::vector<int> drawnKeys(const CallRule& rule, const DrawHistory& history, std::size_t draw);

// Whether the call of `number`, made from draw `from` (>= 1), is wrong: the draw that follows
// it, from - 1, holds that number (red, blue) or a blue of that class.
inline bool callIsWrong(const CallRule& rule, int number, const DrawHistory& history,
                        std::size_t from) {
    const std::size_t following = from - 1;
    if (rule.ball == Ball::Red) {
        for (int k = 0; k < 6; ++k) {
            if (history.ballBytes(k)[following] == number) {
                return true;
            }
        }
        return false;
    }
    const int blue = history.ballBytes(6)[following];
    return rule.byClass() ? callKey(rule, number) == callKey(rule, blue) : number == blue;
}

// The same for a value: the call of calledNumber(value). With no rule every call is wrong.
inline bool valueCallIsWrong(const std::optional<CallRule>& rule, double value,
                             const DrawHistory& history, std::size_t from) {
    return !rule || callIsWrong(*rule, calledNumber(rule->ball, value), history, from);
}

// The blue accuracy is kept as a whole number, the red with two decimals.
constexpr bool wholeAccuracy(Ball ball) {
    return ball == Ball::Blue;
}

}  // namespace strikeout
