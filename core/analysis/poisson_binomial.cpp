#include "core/analysis/poisson_binomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/analysis/significance.h"

namespace strikeout {
namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// log(e^a + e^b), exact when either is −∞.
double logAdd(double a, double b) {
    if (a < b) {
        std::swap(a, b);
    }
    return b == kMinusInfinity ? a : a + std::log1p(std::exp(b - a));
}

// log P(B = j) for B ~ Binomial(n, p), j = 0..n, 0 < p < 1.
std::vector<double> logBinomialMass(long long n, double p) {
    std::vector<double> mass(static_cast<std::size_t>(n) + 1);
    const double logP = std::log(p);
    const double logQ = std::log1p(-p);
    const double logN = std::lgamma(static_cast<double>(n) + 1);
    for (long long j = 0; j <= n; ++j) {
        const auto x = static_cast<double>(j);
        mass[static_cast<std::size_t>(j)] = logN - std::lgamma(x + 1) -
                                            std::lgamma(static_cast<double>(n - j) + 1) + x * logP +
                                            static_cast<double>(n - j) * logQ;
    }
    return mass;
}

// log P(X = j) of the sum of two independent counts given by their log masses.
std::vector<double> logConvolution(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> sum(a.size() + b.size() - 1, kMinusInfinity);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            sum[i + j] = logAdd(sum[i + j], a[i] + b[j]);
        }
    }
    return sum;
}

}  // namespace

double poissonBinomialUpperTail(std::span<const ChanceGroup> groups, long long k) {
    // Calls certain to be right lower the count still needed; calls never right drop out;
    // calls of the same chance form one binomial.
    std::vector<ChanceGroup> open;
    for (const ChanceGroup& group : groups) {
        if (group.calls <= 0 || group.chance <= 0) {
            continue;
        }
        if (group.chance >= 1) {
            k -= group.calls;
            continue;
        }
        auto same = std::find_if(open.begin(), open.end(), [&](const ChanceGroup& other) {
            return other.chance == group.chance;
        });
        if (same != open.end()) {
            same->calls += group.calls;
        } else {
            open.push_back(group);
        }
    }
    if (k <= 0) {
        return 1;
    }
    if (open.empty()) {
        return 0;
    }
    if (open.size() == 1) {
        return binomialUpperTail(open[0].calls, k, open[0].chance);
    }
    // The last group's upper tails, log P(B ≥ m) for m = 0..n + 1, summed from the top; the
    // other groups' count as one mass, P(X ≥ k) = Σ_j P(A = j) · P(B ≥ k − j).
    std::vector<double> rest = logBinomialMass(open[0].calls, open[0].chance);
    for (std::size_t g = 1; g + 1 < open.size(); ++g) {
        rest = logConvolution(rest, logBinomialMass(open[g].calls, open[g].chance));
    }
    const ChanceGroup& last = open.back();
    const std::vector<double> lastMass = logBinomialMass(last.calls, last.chance);
    std::vector<double> lastTail(lastMass.size() + 1, kMinusInfinity);
    for (std::size_t m = lastMass.size(); m-- > 0;) {
        lastTail[m] = logAdd(lastTail[m + 1], lastMass[m]);
    }
    double tail = kMinusInfinity;
    for (std::size_t j = 0; j < rest.size(); ++j) {
        const long long needed = std::max<long long>(0, k - static_cast<long long>(j));
        if (needed < static_cast<long long>(lastTail.size())) {
            tail = logAdd(tail, rest[j] + lastTail[static_cast<std::size_t>(needed)]);
        }
    }
    return std::min(1.0, std::exp(tail));
}

double longestRunTailOf(std::span<const double> successChances, long long length) {
    if (length <= 0) {
        return 1;
    }
    if (length > static_cast<long long>(successChances.size())) {
        return 0;
    }
    // inProgress[r]: the chance that no run of `length` has occurred yet and the run in
    // progress is r long. Only positive terms are added, so a tiny tail keeps its precision.
    std::vector<double> inProgress(static_cast<std::size_t>(length), 0.0);
    std::vector<double> next(inProgress.size());
    inProgress[0] = 1;
    double reached = 0;
    for (double p : successChances) {
        const double q = 1 - p;
        double ended = 0;
        for (double chance : inProgress) {
            ended += chance * q;
        }
        next[0] = ended;
        for (std::size_t r = 1; r < next.size(); ++r) {
            next[r] = inProgress[r - 1] * p;
        }
        reached += inProgress.back() * p;
        inProgress.swap(next);
    }
    return std::min(1.0, reached);
}

}  // namespace strikeout
