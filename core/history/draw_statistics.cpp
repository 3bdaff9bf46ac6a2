#include "core/history/draw_statistics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>

namespace strikeout {
namespace {

// Lottery statistics tables count 1 among the primes.
bool isLotteryPrime(int n) {
    constexpr int kPrimes[] = {1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
    return std::find(std::begin(kPrimes), std::end(kPrimes), n) != std::end(kPrimes);
}

std::optional<int> digits(std::string_view text, std::size_t minimum, std::size_t maximum) {
    if (text.size() < minimum || text.size() > maximum) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

RedStatistics redStatistics(const std::array<int, 6>& reds) {
    RedStatistics statistics;
    const auto [smallest, largest] = std::minmax_element(reds.begin(), reds.end());
    statistics.span = *largest - *smallest;
    // AC counts the distinct differences between two numbers (0 left out): fifteen at most,
    // sorted in place.
    std::array<int, 15> differences{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < reds.size(); ++i) {
        const int red = reds[i];
        statistics.sum += red;
        statistics.primes += isLotteryPrime(red) ? 1 : 0;
        statistics.odds += red % 2 != 0 ? 1 : 0;
        statistics.bigs += red >= 17 ? 1 : 0;
        statistics.tailSum += std::abs(red) % 10;
        statistics.consecutive +=
            std::find(reds.begin(), reds.end(), red + 1) != reds.end() ? 1 : 0;
        for (std::size_t j = i + 1; j < reds.size(); ++j) {
            if (reds[j] != red) {
                differences[count++] = std::abs(reds[j] - red);
            }
        }
    }
    std::sort(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(count));
    const auto distinct =
        std::unique(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(count)) -
        differences.begin();
    statistics.ac = static_cast<int>(distinct) - 5;
    return statistics;
}

std::optional<DrawDate> drawDate(std::string_view text) {
    const std::size_t first = text.find('-');
    const std::size_t second = first == text.npos ? text.npos : text.find('-', first + 1);
    if (second == text.npos) {
        return std::nullopt;
    }
    const auto year = digits(text.substr(0, first), 4, 4);
    const auto month = digits(text.substr(first + 1, second - first - 1), 1, 2);
    const auto day = digits(text.substr(second + 1), 1, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::chrono::weekday weekday{std::chrono::sys_days(date)};
    return DrawDate{*year, *month, *day, static_cast<int>(weekday.iso_encoding())};
}

}  // namespace strikeout
