#include "core/prizes/random_plays_bands.h"

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "core/prizes/play_chance.h"
#include "core/prizes/prize_rules.h"

namespace strikeout {
namespace {

// The runs between two looks at the stop; a run costs the draws times their forms and grades.
constexpr int kRunsBetweenLooks = 16;

// Plays of one draw that win alike, and what each of them can win: the amounts above nothing
// with their chances (one play wins one of them, or nothing).
struct AlikePlays {
    std::int64_t count = 0;
    std::vector<double> chance;
    std::vector<std::int64_t> won;
};

// One draw's plays, grouped by how they win.
struct DrawGroups {
    std::vector<AlikePlays> groups;
};

// A random ticket at the draw, `multiple` times: each grade's amount with its chance.
AlikePlays randomTicket(const Game& game, const DrawPayout& payout, bool addOn, int multiple) {
    const PrizeRule& rule = *payout.rule;
    const bool occasional = paysOccasionalGrade(rule, payout.prizes);
    AlikePlays ticket;
    for (int g = 1; g <= rule.grades; ++g) {
        const bool paid = g != rule.occasionalGrade || occasional;
        const double chance = paid ? gradeChance(game, rule, g) : 0.0;
        const std::int64_t amount = paidAmount(payout, g, addOn).value_or(0) * multiple;
        if (chance > 0) {
            ticket.chance.push_back(chance);
            ticket.won.push_back(amount);
        }
    }
    return ticket;
}

AlikePlays randomPlay(const Play& play, const DrawPayout& payout, bool addOn, int multiple) {
    const PlayOutcomes outcomes = randomPlayOutcomes(play, payout, addOn, multiple);
    AlikePlays alike;
    for (std::size_t i = 0; i < outcomes.chance.size() && i < outcomes.won.size(); ++i) {
        if (outcomes.won[i] != 0 && outcomes.chance[i] > 0) {
            alike.chance.push_back(outcomes.chance[i]);
            alike.won.push_back(outcomes.won[i]);
        }
    }
    return alike;
}

// The draws' plays grouped, and the exact mean of each draw's total.
std::vector<DrawGroups> groupPlays(std::span<const PlaysAtDraw> draws, bool addOn,
                                   std::vector<double>& means) {
    // A play's form as it wins: its bankers and drags on each side, and its multiple.
    using Form = std::tuple<int, int, int, int, int>;
    std::vector<DrawGroups> grouped;
    for (const PlaysAtDraw& draw : draws) {
        DrawGroups& groups = grouped.emplace_back();
        double mean = 0;
        if (draw.payout.rule != nullptr) {
            std::map<Form, std::size_t> at;
            for (const PlayBought& bought : draw.plays) {
                const Play& play = bought.play;
                if (bought.multiple <= 0) {
                    continue;
                }
                const bool oneTicket = play.tickets() == 1;
                const Form form = oneTicket
                                      ? Form{-1, 0, 0, 0, bought.multiple}
                                      : Form{countOf(play.front.bankers), countOf(play.front.drags),
                                             countOf(play.back.bankers), countOf(play.back.drags),
                                             bought.multiple};
                auto [found, added] = at.try_emplace(form, groups.groups.size());
                if (added) {
                    groups.groups.push_back(
                        oneTicket ? randomTicket(*play.game, draw.payout, addOn, bought.multiple)
                                  : randomPlay(play, draw.payout, addOn, bought.multiple));
                }
                ++groups.groups[found->second].count;
            }
            for (const AlikePlays& alike : groups.groups) {
                for (std::size_t i = 0; i < alike.chance.size(); ++i) {
                    mean += static_cast<double>(alike.count) * alike.chance[i] *
                            static_cast<double>(alike.won[i]);
                }
            }
        }
        means.push_back(mean);
    }
    return grouped;
}

// What one run's plays of a group win: how many win each amount, one amount after another, each
// out of the plays the amounts before left, at its chance among what is left.
std::int64_t sampleGroup(const AlikePlays& alike, std::mt19937_64& random) {
    std::int64_t total = 0;
    std::int64_t left = alike.count;
    double chanceLeft = 1.0;
    for (std::size_t i = 0; i < alike.chance.size() && left > 0; ++i) {
        const double p = chanceLeft > 0 ? std::min(1.0, alike.chance[i] / chanceLeft) : 0;
        chanceLeft -= alike.chance[i];
        if (p <= 0) {
            continue;
        }
        const std::int64_t wins = std::binomial_distribution<std::int64_t>(left, p)(random);
        left -= wins;
        total += wins * alike.won[i];
    }
    return total;
}

}  // namespace

std::vector<ChanceBand> randomPlaysBands(std::span<const PlaysAtDraw> draws, bool addOn,
                                         std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt, int runs,
                                         std::uint64_t seed, const BandWatch& watch) {
    runs = std::max(runs, 1);
    std::vector<double> means;
    const std::vector<DrawGroups> grouped = groupPlays(draws, addOn, means);
    // totals[i * runs + r]: run r's total over the draws before ends[i].
    std::vector<std::int64_t> totals(ends.size() * static_cast<std::size_t>(runs));
    std::mt19937_64 random(seed);
    const int looks = (runs + kRunsBetweenLooks - 1) / kRunsBetweenLooks;
    for (int run = 0; run < runs; ++run) {
        if (run % kRunsBetweenLooks == 0) {
            if (watch.stopped()) {
                return {};
            }
            if (watch.progress && run > 0) {
                watch.progress(run / kRunsBetweenLooks, looks);
            }
        }
        std::int64_t total = 0;
        std::size_t end = 0;
        for (std::size_t d = 0; d <= grouped.size() && end < ends.size(); ++d) {
            while (end < ends.size() && ends[end] <= d) {
                totals[end * static_cast<std::size_t>(runs) + static_cast<std::size_t>(run)] =
                    total;
                ++end;
            }
            if (d == grouped.size()) {
                break;
            }
            for (const AlikePlays& alike : grouped[d].groups) {
                total += sampleGroup(alike, random);
            }
        }
    }
    if (watch.progress) {
        watch.progress(looks, looks);
    }
    std::vector<ChanceBand> bands;
    double mean = 0;
    std::size_t summed = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (; summed < ends[i] && summed < means.size(); ++summed) {
            mean += means[summed];
        }
        const std::span<std::int64_t> these(totals.data() + i * static_cast<std::size_t>(runs),
                                            static_cast<std::size_t>(runs));
        bands.push_back(bandOfTotals(these, mean, i < wonAt.size() ? wonAt[i] : 0));
    }
    return bands;
}

}  // namespace strikeout
