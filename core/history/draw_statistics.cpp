#include "core/history/draw_statistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "core/common/game_rules.h"

namespace strikeout {
namespace {

// Lottery statistics tables count 1 among the primes.
constexpr std::uint64_t kLotteryPrimes = (1ULL << 1) | (1ULL << 2) | (1ULL << 3) | (1ULL << 5) |
                                         (1ULL << 7) | (1ULL << 11) | (1ULL << 13) | (1ULL << 17) |
                                         (1ULL << 19) | (1ULL << 23) | (1ULL << 29) | (1ULL << 31);

bool isLotteryPrime(int n) {
    return n >= 0 && n < 64 && ((kLotteryPrimes >> n) & 1) != 0;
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

RedStatistics redStatistics(std::span<const int> reds, int bigFrom) {
    RedStatistics statistics;
    if (reds.empty()) {
        return statistics;
    }
    const int cut = static_cast<int>(reds.size()) - 1;
    const auto [smallest, largest] = std::minmax_element(reds.begin(), reds.end());
    statistics.span = *largest - *smallest;
    // AC counts the distinct differences between two numbers (0 left out): a set of bits while
    // they are below 64 (every real draw), otherwise the C(k, 2) at most, sorted in place.
    std::uint64_t differenceBits = 0;
    std::array<int, binomial(kMostRedsDrawn, 2)> differences{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < reds.size(); ++i) {
        const int red = reds[i];
        statistics.sum += red;
        statistics.primes += isLotteryPrime(red) ? 1 : 0;
        statistics.odds += red % 2 != 0 ? 1 : 0;
        statistics.bigs += red >= bigFrom ? 1 : 0;
        statistics.tailSum += std::abs(red) % 10;
        statistics.consecutive +=
            std::find(reds.begin(), reds.end(), red + 1) != reds.end() ? 1 : 0;
        for (std::size_t j = i + 1; j < reds.size(); ++j) {
            if (reds[j] != red) {
                const int difference = std::abs(reds[j] - red);
                differences[count++] = difference;
                differenceBits |= difference < 64 ? std::uint64_t{1} << difference : 0;
            }
        }
    }
    if (statistics.span < 64) {
        statistics.ac = std::popcount(differenceBits) - cut;
        return statistics;
    }
    std::sort(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(count));
    const auto distinct =
        std::unique(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(count)) -
        differences.begin();
    statistics.ac = static_cast<int>(distinct) - cut;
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
