#pragma once
// What makes a call right: the judging rules of every colour and blue mode, one call at a time.
//
// A formula's value for a draw is a call about the draw that follows it: the call made from
// draw j (newest first, so the following draw is j - 1) is judged against draw j - 1. A red
// call names a front number of the game (1..33) that should not be among the drawn ones (six);
// a blue call names a back number (1..16) that should be none of the drawn back numbers (the
// blue; 大乐透 draws two), or (单双, 大小: a game of one back number only) a class the blue
// should not be of. The rule carries the game whose numbers it judges. Each use of a call reads its
// number, its key and its verdict here; the columns of calls judged at once are in judged_calls.h.
//
// The formula's kind (core/common/formula_kind.h) is part of the rule: a number kill's call is
// the folded number; a tail kill's is the digit 0..9 its balls end in (right when no drawn ball
// of the colour ends in it); a pick's is the folded number, right when it IS drawn. The call a
// value makes (callOf), the key it votes for (callKey), the keys a draw holds (drawnKeys), the
// key's text (keyText), the balls it names (ballsOfCall) and the verdict (callIsWrong, and the
// column judge of judged_calls.cpp) read the kind here and nowhere else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/formula_kind.h"
#include "core/common/game_rules.h"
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
    FormulaKind kind = FormulaKind::Number;
    const Game* game = &kShuangseqiu;  // whose numbers are called and drawn

    static constexpr CallRule red(FormulaKind kind = FormulaKind::Number) {
        return {Ball::Red, BlueMode::SingleNumber, kind};
    }
    static constexpr CallRule blue(BlueMode mode = BlueMode::SingleNumber,
                                   FormulaKind kind = FormulaKind::Number) {
        return {Ball::Blue, mode, kind};
    }
    constexpr CallRule withKind(FormulaKind k) const { return {ball, blueMode, k, game}; }
    // The same rule over the numbers of `g`.
    constexpr CallRule of(const Game& g) const { return {ball, blueMode, kind, &g}; }
    // The numbers a call of the colour names (1..top) and how many of them a draw holds.
    constexpr int top() const { return ball == Ball::Red ? game->reds : game->blues; }
    constexpr int drawn() const { return ball == Ball::Red ? game->redsDrawn : game->bluesDrawn; }
    // A blue call judged by its class (单双, 大小) rather than its number.
    constexpr bool byClass() const {
        return ball == Ball::Blue && blueMode != BlueMode::SingleNumber;
    }
    // A tail kill: the call is a digit and names every ball of the colour ending in it.
    constexpr bool byTail() const { return kind == FormulaKind::Tail; }
    // A kill of a class of balls (杀尾, 路k, 段w): the call is the class's key (classOfBall).
    constexpr bool killsClass() const { return namesClass(kind); }
    // A pick: right when the call comes, where a kill is right when it does not.
    constexpr bool picks() const { return kind == FormulaKind::Pick; }
    bool operator==(const CallRule&) const = default;
};

// Whether the kind can be judged in the rule's mode: a blue class (单双, 大小) has no tails, no
// residues and no blocks.
constexpr bool kindFitsMode(const CallRule& rule) {
    return !(rule.killsClass() && rule.byClass());
}

// The message for a tail kill asked of a blue class mode, and for a residue or block kill.
inline constexpr const char* kTailNeedsNumbers = "杀尾只能按号码判断，不能用于单双或大小";
inline constexpr const char* kClassNeedsNumbers = "路和段只能按号码判断，不能用于单双或大小";
constexpr const char* kindNeedsNumbers(FormulaKind kind) {
    return hasWidth(kind) ? kClassNeedsNumbers : kTailNeedsNumbers;
}

// The classes of a class kill (杀尾, 路k, 段w) of the rule's colour, numbers 1..N: the key of a
// ball n is its last digit n mod 10 (杀尾), n mod k (路k), or the run it lies in, (n - 1) / w + 1
// of 1..ceil(N / w) (段w).
constexpr int classCount(const CallRule& rule) {
    switch (rule.kind.type) {
        case FormulaKind::Type::Residue:
            return rule.kind.width;
        case FormulaKind::Type::Block:
            return (rule.top() + rule.kind.width - 1) / rule.kind.width;
        default:
            return 10;
    }
}
constexpr int classOfBall(const CallRule& rule, int n) {
    switch (rule.kind.type) {
        case FormulaKind::Type::Residue:
            return n % rule.kind.width;
        case FormulaKind::Type::Block:
            return (n - 1) / rule.kind.width + 1;
        default:
            return n % 10;
    }
}
// How many balls of the colour the class `key` holds.
constexpr int classSize(const CallRule& rule, int key) {
    int size = 0;
    for (int n = 1; n <= rule.top(); ++n) {
        size += classOfBall(rule, n) == key ? 1 : 0;
    }
    return size;
}
// The fewest and the most balls a class of the rule holds.
constexpr int smallestClass(const CallRule& rule) {
    const int first = rule.kind.type == FormulaKind::Type::Block ? 1 : 0;
    int least = rule.top();
    for (int key = first; key < first + classCount(rule); ++key) {
        least = classSize(rule, key) < least ? classSize(rule, key) : least;
    }
    return least;
}
constexpr int largestClass(const CallRule& rule) {
    const int first = rule.kind.type == FormulaKind::Type::Block ? 1 : 0;
    int most = 0;
    for (int key = first; key < first + classCount(rule); ++key) {
        most = classSize(rule, key) > most ? classSize(rule, key) : most;
    }
    return most;
}
// The keys a class kill's call can be: 0..count-1 (杀尾, 路k) or 1..count (段w).
constexpr int firstClassKey(const CallRule& rule) {
    return rule.kind.type == FormulaKind::Type::Block ? 1 : 0;
}

// A call of a class kill whose class holds the larger number of balls, where the classes are
// not all of one size: its chance of being right is the smaller (CallCounts::broad). For a
// tail kill the same as isBroadTail.
bool isBroadCall(const CallRule& rule, int call);

// Whether a game's back can be judged by class (单双, 大小): only when one back number is drawn,
// so that a class call has one drawn number to be judged against.
constexpr bool judgesBlueClass(const Game& game) {
    return game.bluesDrawn == 1;
}

// The message for a blue class mode asked of a game that draws more than one back number.
inline constexpr const char* kClassNeedsOneBack =
    "后区开出两个号码，不能按单双或大小判断，只能按号码";

// How many of the numbers 1..top end in digit d (0..9).
constexpr int tailBallCount(int top, int d) {
    int count = 0;
    for (int n = 1; n <= top; ++n) {
        count += n % 10 == d ? 1 : 0;
    }
    return count;
}

// How many balls of the colour end in digit d (0..9): red 1..33 has four of 1, 2, 3 and three
// of the others; blue 1..16 has two of 1..6 and one of 0, 7, 8, 9 (大乐透: front 1..35 four of
// 1..5, back 1..12 two of 1 and 2).
constexpr int tailBallCount(const Game& game, Ball ball, int d) {
    return tailBallCount(ball == Ball::Red ? game.reds : game.blues, d);
}
constexpr int tailBallCount(Ball ball, int d) {
    return tailBallCount(kShuangseqiu, ball, d);
}

// The tails that name the larger number of balls (four reds, two blues): their calls have a
// smaller chance of being right, so the judged calls keep count of them (CallCounts::broad).
// They are the tails 1 .. top % 10; a top ending in 0 names as many balls with every tail.
constexpr bool isBroadTail(const Game& game, Ball ball, int d) {
    const int top = ball == Ball::Red ? game.reds : game.blues;
    return d >= 1 && d <= top % 10 && top >= 10;
}
constexpr bool isBroadTail(Ball ball, int d) {
    return isBroadTail(kShuangseqiu, ball, d);
}
static_assert([] {
    for (const Game* game : kGames) {
        for (const Ball ball : {Ball::Red, Ball::Blue}) {
            const int top = ball == Ball::Red ? game->reds : game->blues;
            for (int d = 0; d < 10; ++d) {
                if (isBroadTail(*game, ball, d) !=
                    (top % 10 != 0 && tailBallCount(top, d) == top / 10 + 1)) {
                    return false;
                }
            }
        }
    }
    return true;
}());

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
// fraction above 0.999999999999 counting as the next whole number, folded into 1..33 or 1..16
// (the game's front or back numbers: 1..35 or 1..12 in 大乐透). The column form of the same
// rule is foldCalls (core/formula/fold_columns.h).
int calledNumber(const Game& game, Ball ball, double value);
inline int calledNumber(Ball ball, double value) {
    return calledNumber(kShuangseqiu, ball, value);
}

// The number as the computation shows it and a vote counts it: the red as judged; the blue
// from the whole part cut, with no allowance (so 32.9999999999995 shows 16, not 1).
int shownNumber(const Game& game, Ball ball, double value);
inline int shownNumber(Ball ball, double value) {
    return shownNumber(kShuangseqiu, ball, value);
}

// The tail digit a value calls: the last digit (0..9) of its whole part, with the allowance of
// calledNumber. The column form is foldTails (core/formula/fold_columns.h).
int calledTail(double value);

// The class a value calls under a residue or block kill: the whole part v, with the allowance of
// calledNumber, as v mod k (路k) or folded into 1..ceil(N / w) (段w).
int calledClass(const CallRule& rule, double value);

// The call a value makes under the rule, as it is judged: the tail digit for a tail kill, the
// class for a residue or block kill, the number of calledNumber otherwise.
inline int callOf(const CallRule& rule, double value) {
    if (rule.byTail()) {
        return calledTail(value);
    }
    return rule.killsClass() ? calledClass(rule, value)
                             : calledNumber(*rule.game, rule.ball, value);
}
// The call as the computation shows it and a vote counts it (shownNumber; the tail digit, the
// class).
inline int shownCall(const CallRule& rule, double value) {
    return rule.killsClass() ? callOf(rule, value) : shownNumber(*rule.game, rule.ball, value);
}

// calls[i] = callOf(rule, values[i]) for i < n: the calls of a residue or block kill.
void classCalls(const CallRule& rule, const double* values, std::size_t n, std::uint8_t* calls);

// The balls of the colour a call names: the number, or every ball of the class.
std::vector<int> ballsOfCall(const CallRule& rule, int call);

// The key a call stands for: the number (or the class of a class kill) itself, or for a blue
// class 1 (单, odd; 大, 9..16) or 0 (双, even; 小, 1..8).
constexpr int callKey(const CallRule& rule, int number) {
    if (!rule.byClass() || rule.killsClass()) {
        return number;
    }
    return rule.blueMode == BlueMode::Parity ? number % 2 : (number > 8 ? 1 : 0);
}

// keys[i] = callKey(rule, numbers[i]) for i < n.
void callKeys(const CallRule& rule, const std::uint8_t* numbers, std::size_t n, std::uint8_t* keys);

// "5" for a number; "单"/"双" or "大"/"小" for a blue class key; "尾3" for a tail kill's key;
// "路3余2" for a residue kill's (every ball n with n mod 3 = 2); "段5-8" for a block kill's (its
// first and last ball); a pick's key after "胆" ("胆12", "胆单").
std::string keyText(const CallRule& rule, int key);

// The keys draw `draw` holds: its six reds, its blue, or the blue's class; for a tail kill the
// tail digits of its reds (each once) or of its blue (大乐透: its five front numbers, its two
// back numbers); for a residue or block kill the classes of the same balls (each once).
std::vector<int> drawnKeys(const CallRule& rule, const DrawHistory& history, std::size_t draw);

// Whether the draw that follows draw `from` (>= 1), from - 1, holds the call: that number (red,
// blue), a blue of that class, or a ball of the colour of that class (tail digit, residue, run).
// The drawn balls are those of the history's game.
inline bool callIsDrawn(const CallRule& rule, int call, const DrawHistory& history,
                        std::size_t from) {
    const std::size_t following = from - 1;
    const Game& game = history.game();
    const bool red = rule.ball == Ball::Red;
    const int first = red ? 0 : kFirstBackBall;
    const int drawn = red ? game.redsDrawn : game.bluesDrawn;
    for (int k = first; k < first + drawn; ++k) {
        const int ball = history.ballBytes(k)[following];
        if (rule.killsClass() ? classOfBall(rule, ball) == call
            : rule.byClass()  ? callKey(rule, call) == callKey(rule, ball)
                              : ball == call) {
            return true;
        }
    }
    return false;
}

// Whether the call, made from draw `from` (>= 1), is wrong: a kill's call came, a pick's did not.
inline bool callIsWrong(const CallRule& rule, int call, const DrawHistory& history,
                        std::size_t from) {
    return callIsDrawn(rule, call, history, from) != rule.picks();
}

// The same for a value: the call of callOf(value). With no rule every call is wrong.
inline bool valueCallIsWrong(const std::optional<CallRule>& rule, double value,
                             const DrawHistory& history, std::size_t from) {
    return !rule || callIsWrong(*rule, callOf(*rule, value), history, from);
}

// The blue accuracy is kept as a whole number, the red with two decimals.
constexpr bool wholeAccuracy(Ball ball) {
    return ball == Ball::Blue;
}

}  // namespace strikeout
