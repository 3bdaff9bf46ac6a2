#include "core/prediction/result_numbers.h"

#include <set>

#include "core/common/game_rules.h"
#include "core/prediction/leading_number.h"
#include "core/prediction/result_statistics.h"

namespace strikeout {

namespace {

// The whole number of `text` written in ASCII digits only (1 to 3 of them); none otherwise.
std::optional<int> digitsOnly(std::string_view text) {
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::vector<int>> ballsOfClassResult(Ball ball, std::string_view result,
                                                   const Game& game) {
    constexpr std::string_view kTail = "尾";
    constexpr std::string_view kResidue = "路";
    constexpr std::string_view kRemainder = "余";
    constexpr std::string_view kBlock = "段";
    const int top = ball == Ball::Red ? game.reds : game.blues;
    std::vector<int> balls;
    if (result.starts_with(kTail)) {
        const auto digit = digitsOnly(result.substr(kTail.size()));
        if (!digit || *digit > 9) {
            return std::nullopt;
        }
        for (int n = 1; n <= top; ++n) {
            if (n % 10 == *digit) {
                balls.push_back(n);
            }
        }
        return balls;
    }
    if (result.starts_with(kResidue)) {
        const std::string_view rest = result.substr(kResidue.size());
        const std::size_t at = rest.find(kRemainder);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        const auto k = digitsOnly(rest.substr(0, at));
        const auto r = digitsOnly(rest.substr(at + kRemainder.size()));
        if (!k || !r || *k < 1 || *r >= *k) {
            return std::nullopt;
        }
        for (int n = 1; n <= top; ++n) {
            if (n % *k == *r) {
                balls.push_back(n);
            }
        }
        return balls;
    }
    if (result.starts_with(kBlock)) {
        const std::string_view rest = result.substr(kBlock.size());
        const std::size_t dash = rest.find('-');
        const auto from = digitsOnly(rest.substr(0, dash));
        const auto to = dash == std::string_view::npos ? from : digitsOnly(rest.substr(dash + 1));
        if (!from || !to || *from < 1 || *to < *from || *to > top) {
            return std::nullopt;
        }
        for (int n = *from; n <= *to; ++n) {
            balls.push_back(n);
        }
        return balls;
    }
    return std::nullopt;
}

std::vector<int> numbersLeft(Ball ball, std::string_view resultText, const Game& game) {
    const int balls = ball == Ball::Red ? game.reds : game.blues;
    constexpr std::string_view kPick = "胆";
    std::set<int> killed;
    for (const std::string& result : splitResults(resultText)) {
        if (result.starts_with(kPick)) {
            continue;
        }
        if (const auto named = ballsOfClassResult(ball, result, game)) {
            killed.insert(named->begin(), named->end());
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
