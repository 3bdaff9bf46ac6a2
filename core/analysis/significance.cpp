#include "core/analysis/significance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/analysis/chance_model.h"

namespace strikeout {
namespace {

double logChoose(long long n, long long k) {
    return std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(k) + 1) -
           std::lgamma(static_cast<double>(n - k) + 1);
}

Significance colourSignificance(const CallRule& rule, const CallCounts& counts,
                                const RunStatistics& runs, RunTailTable& tails) {
    Significance s;
    s.calls = counts.judged;
    s.right = counts.right;
    s.chance = meanChance(rule, counts) * 100;
    s.pValue = rightCallsPValue(rule, counts);
    if (oneChancePerCall(rule)) {
        const double p0 = chanceOfCall(rule, 1);
        s.longestRightP = tails.tail(s.calls, runs.longestRight, p0);
        s.longestWrongP = tails.tail(s.calls, runs.longestWrong, 1 - p0);
    } else {
        s.longestRightP = std::nullopt;
        s.longestWrongP = std::nullopt;
    }
    return s;
}

}  // namespace

double binomialUpperTail(long long n, long long k, double p) {
    if (k <= 0) {
        return 1;
    }
    if (k > n) {
        return 0;
    }
    if (p <= 0) {
        return 0;
    }
    if (p >= 1) {
        return 1;
    }
    // The terms rise up to the mode and fall after it. The largest term of the tail is taken
    // in log space; the others follow from it by the ratio of neighbouring terms, walking away
    // from it until they no longer count.
    const double q = 1 - p;
    const auto mode = static_cast<long long>(std::floor(static_cast<double>(n + 1) * p));
    const long long top = std::clamp(mode, k, n);
    const double logTop = logChoose(n, top) + static_cast<double>(top) * std::log(p) +
                          static_cast<double>(n - top) * std::log1p(-p);
    constexpr double kNegligible = 1e-18;
    double sum = 1;
    double term = 1;
    for (long long i = top; i < n && term > kNegligible; ++i) {
        term *= static_cast<double>(n - i) / static_cast<double>(i + 1) * (p / q);
        sum += term;
    }
    term = 1;
    for (long long i = top; i > k && term > kNegligible; --i) {
        term *= static_cast<double>(i) / static_cast<double>(n - i + 1) * (q / p);
        sum += term;
    }
    return std::min(1.0, std::exp(logTop + std::log(sum)));
}

double longestRunTail(long long n, long long length, double p) {
    if (length <= 0) {
        return 1;
    }
    if (length > n || p <= 0) {
        return 0;
    }
    // started[m]: the chance that no run of `length` has occurred in the first m trials and
    // the run in progress after trial m is empty (m = 0, or trial m failed). A run of i
    // successes in progress after m trials then has chance p^i · started[m − i], and a run
    // reaches `length` at trial m with chance p^length · started[m − length]. Only positive
    // terms are added, so even a tiny tail keeps its precision.
    const double q = 1 - p;
    const double pLength = std::pow(p, static_cast<double>(length));
    std::vector<double> started(static_cast<std::size_t>(n) + 1);
    started[0] = 1;
    double alive = 1;  // no run of `length` yet
    double reached = 0;
    for (long long m = 1; m <= n; ++m) {
        started[static_cast<std::size_t>(m)] = q * alive;
        if (m >= length) {
            const double now = pLength * started[static_cast<std::size_t>(m - length)];
            reached += now;
            alive = std::max(0.0, alive - now);
        }
    }
    return std::min(1.0, reached);
}

double RunTailTable::tail(long long n, long long length, double p) {
    const auto key = std::make_tuple(n, length, p);
    const auto found = known_.find(key);
    if (found != known_.end()) {
        return found->second;
    }
    const double value = longestRunTail(n, length, p);
    known_.emplace(key, value);
    return value;
}

FormulaSignificance significanceOf(const BacktestResult& result, RunTailTable& tails) {
    const Game& game = *result.game;
    return {
        colourSignificance(CallRule::red(result.kind).of(game), result.redCalls, result.red, tails),
        colourSignificance(CallRule::blue(BlueMode::SingleNumber, result.kind).of(game),
                           result.blueCalls, result.blue, tails)};
}

std::vector<double> benjaminiHochberg(const std::vector<double>& pValues) {
    const std::size_t m = pValues.size();
    std::vector<std::size_t> order(m);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
    std::vector<double> q(m);
    double running = 1;
    for (std::size_t rank = m; rank-- > 0;) {
        const std::size_t i = order[rank];
        running =
            std::min(running, pValues[i] * static_cast<double>(m) / static_cast<double>(rank + 1));
        q[i] = running;
    }
    return q;
}

}  // namespace strikeout
