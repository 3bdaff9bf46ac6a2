// The judging rules one call at a time: the verdict of each colour and blue mode against the
// draw that follows the call, the number a value calls (judged and shown), and the keys and
// their texts.

#include "core/calls/call_rule.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/draw.h"

namespace strikeout {
namespace {

// Two draws, newest first: the call made from draw 1 is judged against draw 0.
DrawHistory following(std::array<int, 6> reds, int blue) {
    Draw next;
    next.issue = "2024002";
    next.reds = reds;
    next.blue = blue;
    Draw from;
    from.issue = "2024001";
    from.reds = {1, 2, 3, 4, 5, 6};
    from.blue = 1;
    return DrawHistory(std::vector<Draw>{next, from});
}

TEST(CallRule, AVerdictForEachColourAndMode) {
    const std::optional<CallRule> none;
    const struct {
        std::optional<CallRule> rule;
        int call;
        std::array<int, 6> reds;
        int blue;
        bool wrong;
    } cases[] = {
        // A red call is wrong when the next draw holds it among its reds, never for its blue.
        {CallRule::red(), 12, {1, 5, 12, 20, 28, 33}, 7, true},
        {CallRule::red(), 13, {1, 5, 12, 20, 28, 33}, 7, false},
        {CallRule::red(), 12, {1, 2, 3, 4, 5, 6}, 12, false},
        {CallRule::red(), 33, {1, 5, 12, 20, 28, 33}, 7, true},
        // A blue number, a class of odd and even, of small (1..8) and big (9..16).
        {CallRule::blue(), 5, {1, 2, 3, 4, 5, 6}, 5, true},
        {CallRule::blue(), 5, {1, 2, 3, 4, 5, 6}, 6, false},
        {CallRule::blue(BlueMode::Size), 8, {1, 2, 3, 4, 5, 6}, 9, false},
        {CallRule::blue(BlueMode::Size), 8, {1, 2, 3, 4, 5, 6}, 1, true},
        {CallRule::blue(BlueMode::Size), 9, {1, 2, 3, 4, 5, 6}, 16, true},
        {CallRule::blue(BlueMode::Parity), 16, {1, 2, 3, 4, 5, 6}, 2, true},
        {CallRule::blue(BlueMode::Parity), 16, {1, 2, 3, 4, 5, 6}, 3, false},
        {CallRule::blue(BlueMode::Parity), 1, {1, 2, 3, 4, 5, 6}, 15, true},
        // The blue page with no mode chosen has no rule: every call is wrong.
        {none, 5, {1, 2, 3, 4, 5, 6}, 6, true},
    };
    for (const auto& c : cases) {
        const DrawHistory history = following(c.reds, c.blue);
        const Ball ball = c.rule ? c.rule->ball : Ball::Blue;
        SCOPED_TRACE(::testing::Message()
                     << (ball == Ball::Red ? "red " : "blue ") << c.call << " against " << c.blue);
        if (c.rule) {
            EXPECT_EQ(callIsWrong(*c.rule, c.call, history, 1), c.wrong);
        }
        // A value calls its number: c.call + 33 * 16 folds to c.call in both colours.
        EXPECT_EQ(valueCallIsWrong(c.rule, c.call + 528.0, history, 1), c.wrong);
    }
    EXPECT_EQ(callRule(Ball::Blue, std::nullopt), std::nullopt);
    EXPECT_EQ(callRule(Ball::Red, BlueMode::Parity), CallRule::red());
}

TEST(CallRule, AValueIsJudgedWithTheAllowanceAndShownWithoutItForBlue) {
    const struct {
        double value;
        int redCalled;
        int blueCalled;
        int blueShown;
    } cases[] = {
        {0, 33, 16, 16},
        {40, 7, 8, 8},
        {6.9999999999995, 7, 7, 6},
        {6.99, 6, 6, 6},
        {32.9999999999995, 33, 1, 16},
        {1e300, 18, 16, 16},  // folded from its exact remainder modulo 528, 480
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(calledNumber(Ball::Red, c.value), c.redCalled);
        EXPECT_EQ(shownNumber(Ball::Red, c.value), c.redCalled);
        EXPECT_EQ(calledNumber(Ball::Blue, c.value), c.blueCalled);
        EXPECT_EQ(shownNumber(Ball::Blue, c.value), c.blueShown);
    }
}

TEST(CallRule, KeysTheirTextsAndTheKeysADrawHolds) {
    const CallRule parity = CallRule::blue(BlueMode::Parity);
    const CallRule size = CallRule::blue(BlueMode::Size);
    EXPECT_EQ(callKey(CallRule::red(), 17), 17);
    EXPECT_EQ(callKey(CallRule::blue(), 9), 9);
    EXPECT_EQ(callKey(parity, 9), 1);
    EXPECT_EQ(callKey(parity, 16), 0);
    EXPECT_EQ(callKey(size, 8), 0);
    EXPECT_EQ(callKey(size, 9), 1);
    EXPECT_EQ(keyText(CallRule::red(), 5), "5");
    EXPECT_EQ(keyText(CallRule::blue(), 16), "16");
    EXPECT_EQ(keyText(parity, 1), "单");
    EXPECT_EQ(keyText(parity, 0), "双");
    EXPECT_EQ(keyText(size, 1), "大");
    EXPECT_EQ(keyText(size, 0), "小");

    const std::uint8_t numbers[] = {1, 8, 9, 16};
    std::uint8_t keys[4] = {};
    callKeys(size, numbers, 4, keys);
    EXPECT_EQ(std::vector<int>(keys, keys + 4), (std::vector<int>{0, 0, 1, 1}));
    callKeys(parity, numbers, 4, keys);
    EXPECT_EQ(std::vector<int>(keys, keys + 4), (std::vector<int>{1, 0, 1, 0}));

    const DrawHistory history = following({3, 9, 14, 21, 27, 30}, 11);
    EXPECT_EQ(drawnKeys(CallRule::red(), history, 0), (std::vector<int>{3, 9, 14, 21, 27, 30}));
    EXPECT_EQ(drawnKeys(CallRule::blue(), history, 0), (std::vector<int>{11}));
    EXPECT_EQ(drawnKeys(parity, history, 0), (std::vector<int>{1}));
    EXPECT_EQ(drawnKeys(size, history, 0), (std::vector<int>{1}));
}

}  // namespace
}  // namespace strikeout
