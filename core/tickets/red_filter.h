#pragma once
// A filter (缩水) keeps the sets of drawn front numbers (reds) whose statistic lies in a
// whole-number range ("和值=80-120"). The statistics are the formula language's draw statistics,
// worked out by the same function (core/history/draw_statistics.h) with the game's count and
// 大号, and the zone counts 一区 二区 三区 (the reds in each of the game's zones). Plain values;
// any thread.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

enum class RedStatistic {
    Sum,          // 和值
    Span,         // 跨度
    Ac,           // AC
    Primes,       // 质数个数
    Odds,         // 奇数个数
    Bigs,         // 大号个数
    TailSum,      // 尾和
    Consecutive,  // 连号个数
    Zone1,        // 一区: reds in the first zone
    Zone2,        // 二区
    Zone3,        // 三区
};
inline constexpr std::size_t kRedStatisticCount = 11;

struct RedStatisticName {
    RedStatistic statistic;
    std::string_view name;
};
// Every statistic a filter can use, by its name, in the order the page lists them.
inline constexpr RedStatisticName kRedStatisticNames[kRedStatisticCount] = {
    {RedStatistic::Sum, "和值"},      {RedStatistic::Span, "跨度"},
    {RedStatistic::Ac, "AC"},         {RedStatistic::Primes, "质数个数"},
    {RedStatistic::Odds, "奇数个数"}, {RedStatistic::Bigs, "大号个数"},
    {RedStatistic::TailSum, "尾和"},  {RedStatistic::Consecutive, "连号个数"},
    {RedStatistic::Zone1, "一区"},    {RedStatistic::Zone2, "二区"},
    {RedStatistic::Zone3, "三区"},
};

std::string_view statisticName(RedStatistic statistic);

// Every statistic of one set of a game's drawn reds, indexed by RedStatistic: the first
// game.redsDrawn places of `reds` (any order; the places after them hold 0).
using RedStatisticValues = std::array<int, kRedStatisticCount>;
RedStatisticValues redStatisticValues(const std::array<int, kMostRedsDrawn>& reds,
                                      const Game& game = kShuangseqiu);

struct RedFilter {
    RedStatistic statistic = RedStatistic::Sum;
    int least = 0;
    int most = 0;

    bool keeps(const RedStatisticValues& values) const {
        const int value = values[static_cast<std::size_t>(statistic)];
        return value >= least && value <= most;
    }
    bool operator==(const RedFilter&) const = default;
};

// Whether every filter keeps the set (no filter keeps everything).
bool keptByAll(std::span<const RedFilter> filters, const RedStatisticValues& values);
bool keptByAll(std::span<const RedFilter> filters, const std::array<int, kMostRedsDrawn>& reds,
               const Game& game = kShuangseqiu);

// "和值=80-120" (a name of kRedStatisticNames, "=", a range LO-HI of whole numbers 0..999 with
// LO <= HI, or one number N for N-N; "AC" in any case; full-width forms read as plain ones).
// Fails saying what is wrong.
Result<RedFilter> parseRedFilter(std::string_view text);
// The filter as parseRedFilter reads it: "和值=80-120".
std::string redFilterText(const RedFilter& filter);

}  // namespace strikeout
