#include "core/tickets/red_filter.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/common/half_width.h"
#include "core/common/utf8_text.h"
#include "core/history/draw_statistics.h"

namespace strikeout {
namespace {

constexpr int kLargestBound = 999;

std::optional<int> bound(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.size() > 3 || digits.front() == '-' || digits.front() == '+') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value > kLargestBound) {
        return std::nullopt;
    }
    return value;
}

bool sameName(std::string_view typed, std::string_view name) {
    return typed.size() == name.size() &&
           std::equal(typed.begin(), typed.end(), name.begin(), [](char a, char b) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(a) == lower(b);
           });
}

std::string knownNames() {
    std::string names;
    for (const RedStatisticName& entry : kRedStatisticNames) {
        if (!names.empty()) {
            names += ' ';
        }
        names += entry.name;
    }
    return names;
}

}  // namespace

std::string_view statisticName(RedStatistic statistic) {
    return kRedStatisticNames[static_cast<std::size_t>(statistic)].name;
}

RedStatisticValues redStatisticValues(const std::array<int, kMostRedsDrawn>& reds,
                                      const Game& game) {
    const std::span<const int> drawn(reds.data(), static_cast<std::size_t>(game.redsDrawn));
    const RedStatistics statistics = redStatistics(drawn, game.bigFrom);
    RedStatisticValues values{};
    auto put = [&values](RedStatistic statistic, int value) {
        values[static_cast<std::size_t>(statistic)] = value;
    };
    put(RedStatistic::Sum, statistics.sum);
    put(RedStatistic::Span, statistics.span);
    put(RedStatistic::Ac, statistics.ac);
    put(RedStatistic::Primes, statistics.primes);
    put(RedStatistic::Odds, statistics.odds);
    put(RedStatistic::Bigs, statistics.bigs);
    put(RedStatistic::TailSum, statistics.tailSum);
    put(RedStatistic::Consecutive, statistics.consecutive);
    // Every place is counted: the places after the drawn reds hold 0, in no zone. A red lies in
    // a zone when its distance above the first is no more than the zone's width, unsigned.
    std::array<unsigned, 3> first{};
    std::array<unsigned, 3> width{};
    std::array<int, 3> inZone{};
    for (std::size_t z = 0; z < inZone.size(); ++z) {
        first[z] = static_cast<unsigned>(game.zones[z].first);
        width[z] = static_cast<unsigned>(game.zones[z].last - game.zones[z].first);
    }
    for (int red : reds) {
        for (std::size_t z = 0; z < inZone.size(); ++z) {
            inZone[z] += static_cast<unsigned>(red) - first[z] <= width[z] ? 1 : 0;
        }
    }
    put(RedStatistic::Zone1, inZone[0]);
    put(RedStatistic::Zone2, inZone[1]);
    put(RedStatistic::Zone3, inZone[2]);
    return values;
}

bool keptByAll(std::span<const RedFilter> filters, const RedStatisticValues& values) {
    return std::all_of(filters.begin(), filters.end(),
                       [&](const RedFilter& filter) { return filter.keeps(values); });
}

bool keptByAll(std::span<const RedFilter> filters, const std::array<int, kMostRedsDrawn>& reds,
               const Game& game) {
    return filters.empty() || keptByAll(filters, redStatisticValues(reds, game));
}

Result<RedFilter> parseRedFilter(std::string_view typed) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
    const std::size_t equals = text.find('=');
    if (equals == text.npos) {
        return Error{"条件要写成 名称=下限-上限（如 和值=80-120）：" + quotedInput(text)};
    }
    const std::string_view name = text.substr(0, equals);
    const auto entry =
        std::find_if(std::begin(kRedStatisticNames), std::end(kRedStatisticNames),
                     [&](const RedStatisticName& known) { return sameName(name, known.name); });
    if (entry == std::end(kRedStatisticNames)) {
        return Error{"没有这个条件：" + quotedInput(name) + "（可用：" + knownNames() + "）"};
    }
    const std::string_view range = text.substr(equals + 1);
    const std::size_t dash = range.find('-');
    const auto least = bound(range.substr(0, dash));
    const auto most = dash == range.npos ? least : bound(range.substr(dash + 1));
    if (!least || !most || *least > *most) {
        return Error{"范围要写成 下限-上限，0–" + std::to_string(kLargestBound) +
                     " 的整数，下限不大于上限：" + quotedInput(text)};
    }
    return RedFilter{entry->statistic, *least, *most};
}

std::string redFilterText(const RedFilter& filter) {
    return std::string(statisticName(filter.statistic)) + "=" + std::to_string(filter.least) + "-" +
           std::to_string(filter.most);
}

}  // namespace strikeout
