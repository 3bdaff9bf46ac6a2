#pragma once
// What a formula can read of a draw besides its numbers: the statistics of its six reds and the
// parts of its date. Worked out once per draw when the history is built.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace strikeout {

struct RedStatistics {
    int sum = 0;          // 和值
    int span = 0;         // 跨度: largest minus smallest
    int ac = 0;           // AC: distinct positive differences between two reds, minus 5 (6 reds)
    int primes = 0;       // 质数个数: among 1 2 3 5 7 11 13 17 19 23 29 31 (1 counts)
    int odds = 0;         // 奇数个数
    int bigs = 0;         // 大号个数: 17 or more (18 for 大乐透)
    int tailSum = 0;      // 尾和: last digits added
    int consecutive = 0;  // 连号个数: reds whose successor is among the reds too
};

// The statistics of a draw's front numbers (6 for 双色球, 5 for 大乐透; at most 6): AC subtracts
// one less than their count, and 大号 are those of bigFrom or more.
RedStatistics redStatistics(std::span<const int> reds, int bigFrom = 17);

struct DrawDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0;  // 1 Monday .. 7 Sunday
};

// A date written YYYY-MM-DD (month and day may have one digit); nullopt when it is no real date.
std::optional<DrawDate> drawDate(std::string_view text);

}  // namespace strikeout
