#include "core/prediction/result_numbers.h"

#include <set>

#include "core/common/game_rules.h"
#include "core/prediction/leading_number.h"
#include "core/prediction/result_statistics.h"

namespace strikeout {

std::vector<int> numbersLeft(Ball ball, std::string_view resultText, const Game& game) {
    const int balls = ball == Ball::Red ? game.reds : game.blues;
    const CallRule tails =
        (ball == Ball::Red ? CallRule::red(FormulaKind::Tail)
                           : CallRule::blue(BlueMode::SingleNumber, FormulaKind::Tail))
            .of(game);
    constexpr std::string_view kTail = "尾";
    constexpr std::string_view kPick = "胆";
    std::set<int> killed;
    for (const std::string& result : splitResults(resultText)) {
        if (result.starts_with(kPick)) {
            continue;
        }
        if (result.starts_with(kTail)) {
            const std::int64_t digit =
                leadingInteger(std::string_view(result).substr(kTail.size()));
            if (digit >= 0 && digit <= 9) {
                for (int n : ballsOfCall(tails, static_cast<int>(digit))) {
                    killed.insert(n);
                }
            }
            continue;
        }
        const std::int64_t number = leadingInteger(result);
        if (number >= 1 && number <= balls) {
            killed.insert(static_cast<int>(number));
        }
    }
    std::vector<int> left;
    for (int n = 1; n <= balls; ++n) {
        if (!killed.contains(n)) {
            left.push_back(n);
        }
    }
    return left;
}

}  // namespace strikeout
