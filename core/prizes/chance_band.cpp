#include "core/prizes/chance_band.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "core/common/number_text.h"
#include "core/prizes/prize_rules.h"

namespace strikeout {
namespace {

// Draws that pay alike: one rule, the occasional grade paid or not, and the same amount for
// every grade but those whose amount is the draw's own (varies).
struct PayGroup {
    std::array<double, kMostPrizeGrades> chance{};
    std::array<std::int64_t, kMostPrizeGrades> amount{};  // the grade's one amount in the group
    std::array<bool, kMostPrizeGrades> varies{};
    int grades = 0;
    std::int64_t tickets = 0;
    int multiple = 1;  // each ticket's wins count this many times
    // For the grades that vary: each draw's tickets (running total) and its amounts.
    std::vector<std::int64_t> ticketsUpTo;
    std::vector<std::array<std::int64_t, kMostPrizeGrades>> drawAmounts;
};

std::string money(std::int64_t yuan, bool grouped) {
    return grouped ? groupedInteger(yuan) : std::to_string(yuan);
}

std::string share(double value) {
    char text[32];
    if (value < 0.0001) {  // none of the runs: less than one in their number
        return "不到 0.01%";
    }
    std::snprintf(text, sizeof text, "%.2f%%", value * 100);
    return text;
}

// What many plays of these outcomes win together: how many of them come out at each outcome is
// one multinomial sample, drawn outcome by outcome (the likeliest first, `order`), each out of
// the plays the outcomes before left, at its chance among what is left.
std::int64_t manyPlaysTotal(const PlayOutcomes& play, const std::vector<std::size_t>& order,
                            std::mt19937_64& random) {
    std::int64_t left = play.plays;
    std::int64_t total = 0;
    double chanceLeft = 1.0;
    for (std::size_t k = 0; k < order.size() && left > 0; ++k) {
        const std::size_t i = order[k];
        const bool last = k + 1 == order.size();
        const double p =
            last || play.chance[i] >= chanceLeft ? 1.0 : std::max(0.0, play.chance[i] / chanceLeft);
        chanceLeft -= play.chance[i];
        if (p <= 0) {
            continue;
        }
        const std::int64_t count =
            p >= 1.0 ? left : std::binomial_distribution<std::int64_t>(left, p)(random);
        total += count * play.won[i];
        left -= count;
    }
    return total;
}

}  // namespace

ChanceBand chanceBand(const DrawPayouts& payouts, std::span<const TicketsAtDraw> draws, bool addOn,
                      std::int64_t won, int runs, std::uint64_t seed) {
    return chanceBand(payouts, draws, {}, addOn, won, runs, seed);
}

ChanceBand chanceBand(const DrawPayouts& payouts, std::span<const TicketsAtDraw> draws,
                      std::span<const PlayOutcomes> plays, bool addOn, std::int64_t won, int runs,
                      std::uint64_t seed) {
    const Game& game = payouts.game();
    ChanceBand band;
    band.won = won;
    band.runs = std::max(runs, 1);
    // Group the draws; a floating grade's amount is each draw's own.
    using Key = std::tuple<const PrizeRule*, bool, std::array<std::int64_t, kMostPrizeGrades>, int>;
    std::map<Key, PayGroup> groups;
    for (const TicketsAtDraw& draw : draws) {
        const DrawPayout payout = payouts.of(draw.issue);
        if (payout.rule == nullptr || draw.tickets <= 0 || draw.multiple <= 0) {
            continue;
        }
        const PrizeRule& rule = *payout.rule;
        const bool occasional = paysOccasionalGrade(rule, payout.prizes);
        std::array<std::int64_t, kMostPrizeGrades> amounts{};
        std::array<std::int64_t, kMostPrizeGrades> fixedPart{};
        for (int g = 1; g <= rule.grades; ++g) {
            const auto i = static_cast<std::size_t>(g - 1);
            amounts[i] = paidAmount(payout, g, addOn).value_or(0);
            fixedPart[i] = rule.floating(g) ? -1 : amounts[i];
        }
        PayGroup& group = groups[Key{&rule, occasional, fixedPart, draw.multiple}];
        if (group.grades == 0) {
            group.grades = rule.grades;
            group.multiple = draw.multiple;
            for (int g = 1; g <= rule.grades; ++g) {
                const auto i = static_cast<std::size_t>(g - 1);
                const bool paid = g != rule.occasionalGrade || occasional;
                group.chance[i] = paid ? gradeChance(game, rule, g) : 0.0;
                group.varies[i] = rule.floating(g);
                group.amount[i] = fixedPart[i];
            }
        }
        group.tickets += draw.tickets;
        group.ticketsUpTo.push_back(group.tickets);
        group.drawAmounts.push_back(amounts);
        for (int g = 1; g <= rule.grades; ++g) {
            const auto i = static_cast<std::size_t>(g - 1);
            band.mean += static_cast<double>(draw.tickets) * draw.multiple * group.chance[i] *
                         static_cast<double>(amounts[i]);
        }
    }

    // Each play's outcomes by their running chance, for drawing one by a uniform number.
    std::vector<std::vector<double>> upTo;
    for (const PlayOutcomes& play : plays) {
        std::vector<double>& running = upTo.emplace_back();
        double sum = 0;
        for (std::size_t i = 0; i < play.chance.size() && i < play.won.size(); ++i) {
            sum += play.chance[i];
            running.push_back(sum);
            band.mean += play.chance[i] * static_cast<double>(play.won[i]) *
                         static_cast<double>(std::max<std::int64_t>(play.plays, 0));
        }
    }

    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<std::int64_t> totals(static_cast<std::size_t>(band.runs));
    for (std::int64_t& total : totals) {
        total = 0;
        for (const auto& [key, group] : groups) {
            // The winners of each grade among the group's tickets, one grade after another, each
            // out of the tickets the grades before left, at its chance among what is left.
            std::int64_t left = group.tickets;
            double chanceLeft = 1.0;
            for (int g = 1; g <= group.grades && left > 0; ++g) {
                const auto i = static_cast<std::size_t>(g - 1);
                const double p = chanceLeft > 0 ? std::min(1.0, group.chance[i] / chanceLeft) : 0;
                chanceLeft -= group.chance[i];
                if (p <= 0) {
                    continue;
                }
                const std::int64_t wins = std::binomial_distribution<std::int64_t>(left, p)(random);
                left -= wins;
                if (!group.varies[i]) {
                    total += wins * group.amount[i] * group.multiple;
                    continue;
                }
                for (std::int64_t w = 0; w < wins; ++w) {
                    const std::int64_t ticket =
                        std::uniform_int_distribution<std::int64_t>(0, group.tickets - 1)(random);
                    const auto at =
                        static_cast<std::size_t>(std::upper_bound(group.ticketsUpTo.begin(),
                                                                  group.ticketsUpTo.end(), ticket) -
                                                 group.ticketsUpTo.begin());
                    total += group.drawAmounts[at][i] * group.multiple;
                }
            }
        }
    }
    if (!plays.empty()) {
        // Apart from the tickets, so that the tickets' draws above come out as without plays.
        std::mt19937_64 playRandom(seed ^ 0x9e3779b97f4a7c15ULL);
        std::vector<std::vector<std::size_t>> order;  // of the outcomes, the likeliest first
        for (const PlayOutcomes& play : plays) {
            std::vector<std::size_t>& likeliest = order.emplace_back();
            if (play.plays > static_cast<std::int64_t>(play.chance.size())) {
                likeliest.resize(std::min(play.chance.size(), play.won.size()));
                std::iota(likeliest.begin(), likeliest.end(), std::size_t{0});
                std::stable_sort(
                    likeliest.begin(), likeliest.end(),
                    [&](std::size_t a, std::size_t b) { return play.chance[a] > play.chance[b]; });
            }
        }
        for (std::int64_t& total : totals) {
            for (std::size_t p = 0; p < plays.size(); ++p) {
                const std::vector<double>& running = upTo[p];
                if (running.empty() || plays[p].plays <= 0) {
                    continue;
                }
                if (plays[p].plays > static_cast<std::int64_t>(running.size())) {
                    total += manyPlaysTotal(plays[p], order[p], playRandom);
                    continue;
                }
                for (std::int64_t n = 0; n < plays[p].plays; ++n) {
                    const double u = uniform(playRandom) * running.back();
                    const auto at = static_cast<std::size_t>(
                        std::upper_bound(running.begin(), running.end(), u) - running.begin());
                    total += plays[p].won[std::min(at, running.size() - 1)];
                }
            }
        }
    }
    return bandOfTotals(totals, band.mean, won);
}

ChanceBand bandOfTotals(std::span<std::int64_t> totals, double mean, std::int64_t won) {
    ChanceBand band;
    band.mean = mean;
    band.won = won;
    band.runs = static_cast<int>(totals.size());
    std::sort(totals.begin(), totals.end());
    const auto rank = [&](double q) {
        // The nearest-rank quantile: the smallest total with at least q of the totals at or below.
        const auto n = totals.size();
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(n)));
        return totals[std::min(n - 1, k == 0 ? 0 : k - 1)];
    };
    band.low = rank(0.05);
    band.high = rank(0.95);
    const auto atLeast = totals.end() - std::lower_bound(totals.begin(), totals.end(), won);
    band.atLeastWon = static_cast<double>(atLeast) / static_cast<double>(totals.size());
    return band;
}

std::string chanceBandText(const ChanceBand& band, bool grouped) {
    const std::string model = band.randomDraws ? "同样的号码遇上随机开奖" : "随机买同样多注";
    if (band.unknownAmounts > 0) {
        return model + "：" + std::to_string(band.unknownAmounts) +
               " 注中奖的奖金尚未公布，公布后再与随机结果比较";
    }
    std::string text = model + "：90% 的结果在 " + money(band.low, grouped) + " 到 " +
                       money(band.high, grouped) + " 元之间，至少赢 " + money(band.won, grouped) +
                       " 元的占 " + share(band.atLeastWon) + "（" + std::to_string(band.runs) +
                       " 次模拟）：";
    if (band.side() > 0) {
        return text + "高于随机的九成结果，超出运气的常见范围";
    }
    if (band.side() < 0) {
        return text + "低于随机的九成结果，低于运气的常见范围";
    }
    return text + "差别在运气之内";
}

const char* chanceBandModel(const ChanceBand& band) {
    return band.randomDraws ? "random_draws" : "random_tickets";
}

}  // namespace strikeout
