#include "core/tickets/filter_truth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/common/game_rules.h"

namespace strikeout {
namespace {

constexpr double kSignificance = 0.05;

// Calls fn(reds) for every set of K reds of 1..n, smallest numbers first: K nested loops, the
// places from Depth on set here.
template <int Depth, int K, class Fn>
void nestedCombinations(std::array<int, kMostRedsDrawn>& reds, int from, int n, Fn& fn) {
    for (reds[Depth] = from; reds[Depth] <= n - (K - 1 - Depth); ++reds[Depth]) {
        if constexpr (Depth + 1 == K) {
            fn(static_cast<const std::array<int, kMostRedsDrawn>&>(reds));
        } else {
            nestedCombinations<Depth + 1, K>(reds, reds[Depth] + 1, n, fn);
        }
    }
}

// Calls fn(reds) for every set of the game's drawn reds, smallest numbers first; the places
// after them stay 0.
template <class Fn>
void forEachCombination(const Game& game, Fn&& fn) {
    std::array<int, kMostRedsDrawn> reds{};
    [&]<int... K>(std::integer_sequence<int, K...>) {
        // One instance of the nested loops for each count a game may draw, 1..kMostRedsDrawn.
        ((game.redsDrawn == K + 1 ? nestedCombinations<0, K + 1>(reds, 1, game.reds, fn) : void()),
         ...);
    }
    (std::make_integer_sequence<int, kMostRedsDrawn>{});
}

// Counts, per filter and together, what the filters keep of these sets of reds.
struct KeptCounts {
    std::vector<std::int64_t> byFilter;
    std::int64_t together = 0;
    std::int64_t of = 0;

    explicit KeptCounts(std::size_t filters) : byFilter(filters, 0) {}

    void add(std::span<const RedFilter> filters, const std::array<int, kMostRedsDrawn>& reds,
             const Game& game) {
        ++of;
        if (filters.empty()) {
            ++together;
            return;
        }
        const RedStatisticValues values = redStatisticValues(reds, game);
        bool all = true;
        for (std::size_t f = 0; f < filters.size(); ++f) {
            const bool kept = filters[f].keeps(values);
            byFilter[f] += kept ? 1 : 0;
            all = all && kept;
        }
        together += all ? 1 : 0;
    }
};

}  // namespace

FilterTruth filterTruth(std::span<const RedFilter> filters,
                        std::span<const std::array<int, kMostRedsDrawn>> drawnReds,
                        const Game& game) {
    KeptCounts all(filters.size());
    if (filters.empty()) {
        all.of = all.together = game.redCombinations();
    } else {
        forEachCombination(game, [&](const std::array<int, kMostRedsDrawn>& reds) {
            all.add(filters, reds, game);
        });
    }
    KeptCounts draws(filters.size());
    for (const auto& reds : drawnReds) {
        draws.add(filters, reds, game);
    }
    FilterTruth truth;
    for (std::size_t f = 0; f < filters.size(); ++f) {
        truth.filters.push_back(
            {filters[f], {all.byFilter[f], all.of}, {draws.byFilter[f], draws.of}});
    }
    truth.togetherOfAll = {all.together, all.of};
    truth.togetherOfDraws = {draws.together, draws.of};
    if (draws.of == 0) {
        truth.verdict = FilterVerdict::NoDraws;
    } else {
        truth.pValue = binomialTwoSidedP(draws.together, draws.of, truth.togetherOfAll.fraction());
        const bool more = truth.togetherOfDraws.fraction() > truth.togetherOfAll.fraction();
        truth.verdict = truth.pValue >= kSignificance ? FilterVerdict::AsChance
                        : more                        ? FilterVerdict::MoreDraws
                                                      : FilterVerdict::FewerDraws;
    }
    truth.verdictLine =
        verdictLine(truth.togetherOfAll, truth.togetherOfDraws, truth.verdict, truth.pValue);
    return truth;
}

void forEachKeptCombination(const Game& game, std::span<const RedFilter> filters, NumberSet within,
                            int least, const std::function<void(NumberSet)>& fn) {
    const NumberSet reds = ((NumberSet{1} << game.reds) - 1) << 1;  // bits 1..reds
    within &= reds;
    const int drawn = game.redsDrawn;
    // Each set once: by how many of `within` it holds, then which, then which others.
    for (int inside = std::max(least, 0); inside <= drawn; ++inside) {
        forEachSubset(within, inside, [&](NumberSet part) {
            forEachSubset(reds & ~within, drawn - inside, [&](NumberSet rest) {
                if (keptByAll(filters, sixOf(part | rest), game)) {
                    fn(part | rest);
                }
            });
        });
    }
}

double binomialTwoSidedP(std::int64_t kept, std::int64_t trials, double p) {
    if (trials <= 0 || p <= 0.0 || p >= 1.0) {
        // Every trial has the same outcome: only that one can happen.
        return 1.0;
    }
    // log C(trials, j) + j log p + (trials - j) log(1 - p), by sums of logarithms (lgamma
    // writes a global and is not for threads).
    std::vector<double> logFactorial(static_cast<std::size_t>(trials) + 1, 0.0);
    for (std::int64_t j = 1; j <= trials; ++j) {
        logFactorial[static_cast<std::size_t>(j)] =
            logFactorial[static_cast<std::size_t>(j - 1)] + std::log(static_cast<double>(j));
    }
    auto logChance = [&](std::int64_t j) {
        return logFactorial[static_cast<std::size_t>(trials)] -
               logFactorial[static_cast<std::size_t>(j)] -
               logFactorial[static_cast<std::size_t>(trials - j)] +
               static_cast<double>(j) * std::log(p) +
               static_cast<double>(trials - j) * std::log1p(-p);
    };
    // Outcomes as likely as `kept` up to rounding count as no likelier.
    const double limit = logChance(kept) + 1e-7;
    double sum = 0.0;
    for (std::int64_t j = 0; j <= trials; ++j) {
        const double logJ = logChance(j);
        if (logJ <= limit) {
            sum += std::exp(logJ);
        }
    }
    return std::min(1.0, sum);
}

std::string percentText(double fraction) {
    const double percent = 100.0 * fraction;
    char text[32];
    if (percent > 0.0 && percent < 0.1) {
        std::snprintf(text, sizeof text, "%.2g%%", percent);
    } else {
        std::snprintf(text, sizeof text, "%.1f%%", percent);
    }
    return text;
}

std::string verdictLine(const Share& ofAll, const Share& ofDraws, FilterVerdict verdict,
                        double pValue) {
    const std::string kept = "这些条件保留了 " + percentText(ofAll.fraction()) + " 的组合";
    if (verdict == FilterVerdict::NoDraws) {
        return kept + "；没有历史开奖可比";
    }
    const std::string both = kept + "和 " + percentText(ofDraws.fraction()) + " 的历史开奖：";
    if (verdict == FilterVerdict::AsChance) {
        return both + "与随机相同";
    }
    char p[32] = "p<0.001";
    if (pValue >= 0.001) {
        std::snprintf(p, sizeof p, "p=%.2g", pValue);
    }
    return both +
           (verdict == FilterVerdict::MoreDraws ? "保留的历史开奖多于随机"
                                                : "保留的历史开奖少于随机") +
           "（" + p + "）";
}

}  // namespace strikeout
