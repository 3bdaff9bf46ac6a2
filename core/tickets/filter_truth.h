#pragma once
// The truth of the filters: what each one, and all of them together, keeps of every possible set
// of a game's drawn reds (all C(33,6) = 1,107,568 of 双色球, all C(35,5) = 324,632 of 大乐透's
// fronts) and of the draws stored. A filter that keeps 60 % of
// the combinations and 60 % of the real draws tells nothing; one that keeps 30 % of both buys
// fewer tickets with proportionally less chance.
//
// The verdict. Under chance every draw's reds are one of the combinations, all equally likely,
// so the number of stored draws the filters keep is binomial: n draws, each kept with the share
// of all combinations p. The draws kept, k, differ from chance when the exact two-sided binomial
// test gives p-value < 0.05 (the outcomes no likelier than k, summed); otherwise the line says
// "与随机相同". With no stored draws nothing is compared.
//
// Plain functions; any thread. The whole count over all combinations takes a tenth of a second.
// Sets of reds are arrays of kMostRedsDrawn places, a game of fewer reds leaving the last 0.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/tickets/red_filter.h"
#include "core/tickets/red_set.h"

namespace strikeout {

struct Share {
    std::int64_t kept = 0;
    std::int64_t of = 0;

    // kept / of; 1 when there is nothing to keep.
    double fraction() const { return of == 0 ? 1.0 : static_cast<double>(kept) / of; }
};

struct FilterShare {
    RedFilter filter;
    Share ofAll;    // of every set of drawn reds
    Share ofDraws;  // of the stored draws' reds
};

enum class FilterVerdict {
    NoDraws,     // nothing stored to compare with
    AsChance,    // the draws kept are what chance gives: "与随机相同"
    MoreDraws,   // significantly more draws kept than chance gives
    FewerDraws,  // significantly fewer
};

struct FilterTruth {
    std::vector<FilterShare> filters;  // in the order given
    Share togetherOfAll;               // kept by every filter
    Share togetherOfDraws;
    double pValue = 1.0;  // the binomial test of togetherOfDraws against togetherOfAll
    FilterVerdict verdict = FilterVerdict::NoDraws;
    // "这些条件保留了 31.2% 的组合和 30.8% 的历史开奖：与随机相同"
    std::string verdictLine;
};

// The shares of each filter and of all together, over every combination of the game's reds and
// over `drawnReds` (the stored draws' reds, any order within a draw), with the verdict.
FilterTruth filterTruth(std::span<const RedFilter> filters,
                        std::span<const std::array<int, kMostRedsDrawn>> drawnReds,
                        const Game& game = kShuangseqiu);

// Calls fn(reds) for every set of the game's drawn reds (bit n for red n) that every filter keeps
// and that holds at least `least` of the numbers `within`, each set once.
void forEachKeptCombination(const Game& game, std::span<const RedFilter> filters, NumberSet within,
                            int least, const std::function<void(NumberSet)>& fn);

// The exact two-sided binomial test: the chance of an outcome no likelier than `kept` successes
// in `trials`, each a success with chance `p`.
double binomialTwoSidedP(std::int64_t kept, std::int64_t trials, double p);

// The percentage as the verdict line writes it: "31.2%" (two significant digits below 0.1%).
std::string percentText(double fraction);

// The verdict line of these shares (see FilterTruth::verdictLine).
std::string verdictLine(const Share& ofAll, const Share& ofDraws, FilterVerdict verdict,
                        double pValue);

}  // namespace strikeout
