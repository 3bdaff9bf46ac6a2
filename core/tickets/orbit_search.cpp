#include "core/tickets/orbit_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>

#include "core/tickets/red_set.h"
#include "core/tickets/search_support.h"

namespace strikeout {
namespace {

// The most (ticket orbit, case orbit it holds) pairs set out, at 8 bytes each; a larger task is
// not searched this way (each step of the search would be slow too).
constexpr std::int64_t kMostPairs = 8'000'000;
// A round of the search that found no smaller wheel in this many swaps starts afresh.
constexpr std::int64_t kRestartMoves = 200000;
// The tickets that cover the cases a choice of orbits leaves, reckoned as this many times the
// fewest that could (the cases over those one ticket holds): choices that leave fewer cases
// per ticket saved are kept to be completed ticket by ticket.
constexpr double kPatchCost = 2.0;

using Random = SearchRandom;
using Clock = SearchClock;
using Permutation = std::array<std::int8_t, 64>;

// Every permutation of the group, the identity first.
Result<std::vector<Permutation>> groupOf(int v, PoolSymmetry symmetry) {
    const int n = symmetry.cycle;
    const int multiplier = symmetry.multiplier;
    const int moved = n * symmetry.cycles;
    if (n < 1 || symmetry.cycles < 1 || moved > v || multiplier < 1 ||
        std::gcd(multiplier, n) != 1) {
        return Error{"对称不是号码的置换"};
    }
    std::vector<int> powers;
    for (int a = 1;;) {
        powers.push_back(a);
        a = a * multiplier % n;
        if (a == 1 || n == 1) {
            break;
        }
    }
    std::vector<Permutation> group;
    for (int a : powers) {
        for (int b = 0; b < n; ++b) {
            Permutation g{};
            for (int x = 0; x < v; ++x) {
                g[static_cast<std::size_t>(x)] =
                    static_cast<std::int8_t>(x < moved ? x - x % n + (a * (x % n) + b) % n : x);
            }
            group.push_back(g);
        }
    }
    return group;
}

NumberSet applied(const Permutation& g, NumberSet set) {
    NumberSet image = 0;
    for (; set != 0; set &= set - 1) {
        image |= bitOf(g[static_cast<std::size_t>(std::countr_zero(set))]);
    }
    return image;
}

// The orbits of tickets and of cases under a group, and which case orbits each ticket orbit
// holds (a ticket orbit holds a case orbit when one of its tickets meets one of its cases in t
// numbers; then every case of it is held by some ticket of the orbit).
struct Orbits {
    std::vector<NumberSet> ticket;     // one ticket of each orbit
    std::vector<std::int32_t> size;    // the tickets in each orbit
    std::vector<std::int64_t> heldAt;  // held[heldAt[c] .. heldAt[c+1]): case orbits of c
    std::vector<std::int32_t> held;
    std::vector<std::int64_t> byAt;  // by[byAt[e] .. byAt[e+1]): ticket orbits holding e
    std::vector<std::int32_t> by;
    std::int32_t cases = 0;
    std::vector<std::int32_t> caseSize;  // the cases in each case orbit
    std::int64_t heldPerTicket = 0;      // the cases one ticket holds

    std::size_t tickets() const { return ticket.size(); }
};

// Fails for a task too large to set out, or when cancelled.
Result<Orbits> orbitsOf(const WheelTask& task, const std::vector<Permutation>& group,
                        const CancelFlag* cancel, SearchClock& clock) {
    const int v = task.v();
    const int m = task.guarantee.m;
    const int t = task.guarantee.t;
    const int k = task.k();
    std::int64_t heldPerTicket = 0;
    for (int inside = t; inside <= std::min(m, k); ++inside) {
        heldPerTicket += binomial(k, inside) * binomial(v - k, m - inside);
    }
    const auto order = static_cast<std::int64_t>(group.size());
    if (binomial(v, k) / order * heldPerTicket > kMostPairs) {
        return Error{"号码太多，不能按对称搜索"};
    }
    Orbits orbits;
    orbits.heldPerTicket = heldPerTicket;
    const SubsetRanks caseRanks(v, m);
    const std::vector<std::uint8_t> required = task.requiredSubsets();
    std::vector<std::int32_t> caseOf(static_cast<std::size_t>(caseRanks.count()), -1);
    for (std::int64_t r = 0; r < caseRanks.count(); ++r) {
        if (required[static_cast<std::size_t>(r)] == 0 ||
            caseOf[static_cast<std::size_t>(r)] >= 0) {
            continue;
        }
        const NumberSet first = caseRanks.unrank(r);
        std::int32_t size = 0;
        for (const Permutation& g : group) {
            auto& id = caseOf[static_cast<std::size_t>(caseRanks.rank(applied(g, first)))];
            size += id < 0 ? 1 : 0;
            id = orbits.cases;
        }
        orbits.caseSize.push_back(size);
        ++orbits.cases;
    }

    const SubsetRanks ticketRanks(v, k);
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(ticketRanks.count()), 0);
    const NumberSet all = (NumberSet{1} << v) - 1;
    std::vector<std::int32_t> holds;
    orbits.heldAt.push_back(0);
    for (std::int64_t r = 0; r < ticketRanks.count(); ++r) {
        if (seen[static_cast<std::size_t>(r)] != 0) {
            continue;
        }
        if ((orbits.ticket.size() & 1023) == 0 && cancel != nullptr && cancel->isCancelled()) {
            return Error{"已停止"};
        }
        const NumberSet first = ticketRanks.unrank(r);
        clock.charge(order + heldPerTicket);
        std::int32_t size = 0;
        for (const Permutation& g : group) {
            auto& mark = seen[static_cast<std::size_t>(ticketRanks.rank(applied(g, first)))];
            size += mark == 0 ? 1 : 0;
            mark = 1;
        }
        holds.clear();
        for (int inside = t; inside <= std::min(m, k); ++inside) {
            forEachSubset(first, inside, [&](NumberSet part) {
                forEachSubset(all & ~first, m - inside, [&](NumberSet more) {
                    const std::int32_t id =
                        caseOf[static_cast<std::size_t>(caseRanks.rank(part | more))];
                    if (id >= 0) {
                        holds.push_back(id);
                    }
                });
            });
        }
        std::sort(holds.begin(), holds.end());
        holds.erase(std::unique(holds.begin(), holds.end()), holds.end());
        orbits.ticket.push_back(first);
        orbits.size.push_back(size);
        orbits.held.insert(orbits.held.end(), holds.begin(), holds.end());
        orbits.heldAt.push_back(static_cast<std::int64_t>(orbits.held.size()));
    }

    orbits.byAt.assign(static_cast<std::size_t>(orbits.cases) + 1, 0);
    for (std::int32_t e : orbits.held) {
        ++orbits.byAt[static_cast<std::size_t>(e) + 1];
    }
    std::partial_sum(orbits.byAt.begin(), orbits.byAt.end(), orbits.byAt.begin());
    orbits.by.resize(orbits.held.size());
    std::vector<std::int64_t> next(orbits.byAt.begin(), orbits.byAt.end() - 1);
    for (std::size_t c = 0; c < orbits.tickets(); ++c) {
        for (std::int64_t k = orbits.heldAt[c]; k < orbits.heldAt[c + 1]; ++k) {
            const auto e = static_cast<std::size_t>(orbits.held[static_cast<std::size_t>(k)]);
            orbits.by[static_cast<std::size_t>(next[e]++)] = static_cast<std::int32_t>(c);
        }
    }
    return orbits;
}

// A choice of ticket orbits and, for every case orbit, how many chosen orbits hold it; each
// case orbit weighs more the longer it stays uncovered while the search swaps orbits. Every
// change and weighing charges the search's clock with the case orbits it goes through.
class OrbitCover {
public:
    OrbitCover(const Orbits& orbits, SearchClock& clock)
        : orbits_(orbits),
          clock_(clock),
          count_(static_cast<std::size_t>(orbits.cases), 0),
          weight_(static_cast<std::size_t>(orbits.cases), 1),
          where_(static_cast<std::size_t>(orbits.cases), -1),
          owners_(static_cast<std::size_t>(orbits.cases), 0),
          chosenAt_(orbits.tickets(), -1) {
        for (std::int32_t e = 0; e < orbits.cases; ++e) {
            markUncovered(e);
        }
    }

    const std::vector<std::int32_t>& chosen() const { return chosen_; }
    const std::vector<std::int32_t>& uncovered() const { return uncovered_; }
    std::int64_t tickets() const { return tickets_; }
    std::int64_t uncoveredCases() const { return uncoveredCases_; }
    bool isChosen(std::int32_t c) const { return chosenAt_[static_cast<std::size_t>(c)] >= 0; }

    // The weight of the uncovered case orbits that orbit c would hold.
    std::int64_t gain(std::int32_t c) const { return weightAt(c, 0); }
    // The weight of the case orbits that chosen orbit c alone holds.
    std::int64_t loss(std::int32_t c) const { return weightAt(c, 1); }

    void add(std::int32_t c) {
        forEachHeld(c, [&](std::int32_t e) {
            owners_[static_cast<std::size_t>(e)] += c;
            if (count_[static_cast<std::size_t>(e)]++ == 0) {
                markCovered(e);
            }
        });
        chosenAt_[static_cast<std::size_t>(c)] = static_cast<std::int32_t>(chosen_.size());
        chosen_.push_back(c);
        tickets_ += orbits_.size[static_cast<std::size_t>(c)];
    }

    void remove(std::int32_t c) {
        forEachHeld(c, [&](std::int32_t e) {
            owners_[static_cast<std::size_t>(e)] -= c;
            if (--count_[static_cast<std::size_t>(e)] == 0) {
                markUncovered(e);
            }
        });
        const std::int32_t at = chosenAt_[static_cast<std::size_t>(c)];
        const std::int32_t last = chosen_.back();
        chosen_[static_cast<std::size_t>(at)] = last;
        chosenAt_[static_cast<std::size_t>(last)] = at;
        chosen_.pop_back();
        chosenAt_[static_cast<std::size_t>(c)] = -1;
        tickets_ -= orbits_.size[static_cast<std::size_t>(c)];
    }

    // Calls fn(owner, weight) for every case orbit that orbit c holds and one chosen orbit
    // alone holds: what a swap of that owner for c keeps covered.
    template <class Fn>
    void forEachHeldAlone(std::int32_t c, Fn&& fn) const {
        forEachHeld(c, [&](std::int32_t e) {
            if (count_[static_cast<std::size_t>(e)] == 1) {
                fn(static_cast<std::int32_t>(owners_[static_cast<std::size_t>(e)]),
                   weight_[static_cast<std::size_t>(e)]);
            }
        });
    }

    // Work of the search's own, beside what the cover's changes charge.
    void charge(std::int64_t work) { clock_.charge(work); }

    void weighUncovered() {
        clock_.charge(static_cast<std::int64_t>(uncovered_.size()));
        for (std::int32_t e : uncovered_) {
            ++weight_[static_cast<std::size_t>(e)];
        }
    }

private:
    template <class Fn>
    void forEachHeld(std::int32_t c, Fn&& fn) const {
        const auto from = orbits_.heldAt[static_cast<std::size_t>(c)];
        const auto to = orbits_.heldAt[static_cast<std::size_t>(c) + 1];
        clock_.charge(to - from);
        for (auto k = from; k < to; ++k) {
            fn(orbits_.held[static_cast<std::size_t>(k)]);
        }
    }
    std::int64_t weightAt(std::int32_t c, std::uint32_t count) const {
        std::int64_t sum = 0;
        forEachHeld(c, [&](std::int32_t e) {
            if (count_[static_cast<std::size_t>(e)] == count) {
                sum += weight_[static_cast<std::size_t>(e)];
            }
        });
        return sum;
    }
    void markUncovered(std::int32_t e) {
        uncoveredCases_ += orbits_.caseSize[static_cast<std::size_t>(e)];
        where_[static_cast<std::size_t>(e)] = static_cast<std::int32_t>(uncovered_.size());
        uncovered_.push_back(e);
    }
    void markCovered(std::int32_t e) {
        uncoveredCases_ -= orbits_.caseSize[static_cast<std::size_t>(e)];
        const std::int32_t at = where_[static_cast<std::size_t>(e)];
        const std::int32_t last = uncovered_.back();
        uncovered_[static_cast<std::size_t>(at)] = last;
        where_[static_cast<std::size_t>(last)] = at;
        uncovered_.pop_back();
        where_[static_cast<std::size_t>(e)] = -1;
    }

    const Orbits& orbits_;
    SearchClock& clock_;
    std::vector<std::uint32_t> count_;
    std::vector<std::int64_t> weight_;
    std::vector<std::int32_t> where_;  // case orbit -> place in uncovered_, or -1
    // Case orbit -> the sum of the chosen orbits that hold it: its one holder when only one does.
    std::vector<std::int64_t> owners_;
    std::vector<std::int32_t> uncovered_;
    std::vector<std::int32_t> chosenAt_;  // ticket orbit -> place in chosen_, or -1
    std::vector<std::int32_t> chosen_;
    std::int64_t tickets_ = 0;
    std::int64_t uncoveredCases_ = 0;
};

}  // namespace

std::vector<PoolSymmetry> symmetriesFor(int v) {
    if (!searchedBySymmetry(v)) {
        return {};
    }
    return {{v - 1}, {v - 3}, {v}};
}

Result<OrbitSearchResult> searchOrbitCover(const WheelTask& task, PoolSymmetry symmetry,
                                           const CoverSearchOptions& options,
                                           const CancelFlag* cancel,
                                           const CoverSearchProgressFn& progress) {
    Clock clock;
    if (task.filtered()) {
        return Error{"缩水后的号码没有对称"};
    }
    auto group = groupOf(task.v(), symmetry);
    if (!group) {
        return Error{group.error()};
    }
    auto built = orbitsOf(task, *group, cancel, clock);
    CoverSearchResult result;
    if (!built) {
        if (cancel != nullptr && cancel->isCancelled()) {
            OrbitSearchResult none;
            none.wheel.cancelled = true;
            none.wheel.seconds = clock.seconds();
            return none;
        }
        return Error{built.error()};
    }
    const Orbits& orbits = *built;
    const auto cancelled = [&] { return cancel != nullptr && cancel->isCancelled(); };
    Random random(options.seed);
    std::vector<std::int32_t> best;
    std::int64_t bestTickets = 0;
    double lastReport = -1;
    const auto report = [&] {
        const double now = clock.seconds();
        if (progress && now - lastReport >= 0.1) {
            progress({now, options.seconds, bestTickets});
            lastReport = now;
        }
    };
    const double start = clock.seconds();
    double lastBetter = start;
    // The last step each ticket orbit was chosen or dropped: of equal choices the one left alone
    // longest is taken, so the search does not circle among a few.
    std::vector<std::int64_t> changed(orbits.tickets(), 0);
    std::vector<std::int64_t> loss;  // of each chosen orbit, in the order chosen
    // For each chosen orbit, the weight its swap for the orbit weighed would keep covered.
    std::vector<std::int64_t> kept(orbits.tickets(), 0);
    std::int64_t step = 0;
    OrbitSearchResult found;
    std::vector<std::int32_t> nearly;
    double nearlyEstimate = std::numeric_limits<double>::infinity();
    // Rounds from a fresh greedy cover with fresh weights: a round that found nothing smaller
    // for kRestartMoves swaps gives way to the next.
    for (bool done = false; !done;) {
        OrbitCover cover(orbits, clock);
        // The greedy start: for a random uncovered case orbit, the orbit holding it that holds
        // the most uncovered case orbits per ticket.
        while (!cover.uncovered().empty()) {
            const std::int32_t e = cover.uncovered()[static_cast<std::size_t>(
                randomBelow(random, cover.uncovered().size()))];
            std::int32_t chosen = -1;
            double bestRate = -1;
            std::size_t ties = 0;
            for (auto k = orbits.byAt[static_cast<std::size_t>(e)];
                 k < orbits.byAt[static_cast<std::size_t>(e) + 1]; ++k) {
                const std::int32_t c = orbits.by[static_cast<std::size_t>(k)];
                const double rate =
                    static_cast<double>(cover.gain(c)) / orbits.size[static_cast<std::size_t>(c)];
                if (rate > bestRate) {
                    chosen = c;
                    bestRate = rate;
                    ties = 1;
                } else if (rate == bestRate && randomBelow(random, ++ties) == 0) {
                    chosen = c;
                }
            }
            if (chosen < 0) {
                return Error{"有的情况没有一注能保住"};
            }
            cover.add(chosen);
            if (cancelled()) {
                result.cancelled = true;
                break;
            }
        }
        if (result.cancelled) {
            break;
        }
        std::int64_t roundBest = cover.tickets();
        std::int64_t roundBetterAt = result.moves;
        std::int32_t lastAdded = -1;
        std::int32_t lastDropped = -1;
        for (;; ++step) {
            const bool whole = cover.uncovered().empty();
            if (whole && cover.tickets() < roundBest) {
                roundBest = cover.tickets();
                roundBetterAt = result.moves;
            }
            if (whole && (best.empty() || cover.tickets() < bestTickets)) {
                best = cover.chosen();
                bestTickets = cover.tickets();
                lastBetter = clock.seconds();
                report();
            }
            if (whole && (bestTickets <= options.target || cover.chosen().size() <= 1)) {
                done = true;
                break;
            }
            {
                // A step can weigh thousands of orbits, so the clock is read at every one.
                const double now = clock.seconds();
                const double stall = options.stallSeconds;
                if (cancelled()) {
                    result.cancelled = true;
                    done = true;
                    break;
                }
                if (now >= options.seconds ||
                    (stall > 0 && now - lastBetter > std::max(stall, (now - start) / 2))) {
                    done = true;
                    break;
                }
            }
            if (result.moves - roundBetterAt > kRestartMoves) {
                break;
            }
            if (whole) {
                // The orbit whose leaving uncovers least goes.
                std::int32_t out = -1;
                std::int64_t outLoss = 0;
                for (std::int32_t c : cover.chosen()) {
                    const std::int64_t loss = cover.loss(c);
                    if (out < 0 || loss < outLoss ||
                        (loss == outLoss && changed[static_cast<std::size_t>(c)] <
                                                changed[static_cast<std::size_t>(out)])) {
                        out = c;
                        outLoss = loss;
                    }
                }
                cover.remove(out);
                changed[static_cast<std::size_t>(out)] = step;
                continue;
            }
            // One swap: of the orbits holding a random uncovered case orbit, one comes in and a
            // chosen orbit goes, the pair that leaves least weight of uncovered case orbits (of
            // equal pairs the one left alone longest); the orbit just chosen does not go at once,
            // nor does the one just dropped come back.
            ++result.moves;
            const std::int32_t e = cover.uncovered()[static_cast<std::size_t>(
                randomBelow(random, cover.uncovered().size()))];
            loss.clear();
            for (std::int32_t c : cover.chosen()) {
                loss.push_back(cover.loss(c));
                kept[static_cast<std::size_t>(c)] = 0;
            }
            std::int32_t in = -1;
            std::int32_t out = -1;
            std::int64_t bestChange = 0;
            for (auto k = orbits.byAt[static_cast<std::size_t>(e)];
                 k < orbits.byAt[static_cast<std::size_t>(e) + 1]; ++k) {
                const std::int32_t c = orbits.by[static_cast<std::size_t>(k)];
                if (cover.isChosen(c) || c == lastDropped) {
                    continue;
                }
                const std::int64_t gain = cover.gain(c);
                cover.forEachHeldAlone(c, [&](std::int32_t owner, std::int64_t weight) {
                    kept[static_cast<std::size_t>(owner)] += weight;
                });
                cover.charge(static_cast<std::int64_t>(cover.chosen().size()));
                for (std::size_t j = 0; j < cover.chosen().size(); ++j) {
                    const std::int32_t o = cover.chosen()[j];
                    const std::int64_t change = loss[j] - kept[static_cast<std::size_t>(o)] - gain;
                    kept[static_cast<std::size_t>(o)] = 0;
                    if (o == lastAdded) {
                        continue;
                    }
                    const auto age =
                        changed[static_cast<std::size_t>(c)] + changed[static_cast<std::size_t>(o)];
                    if (in < 0 || change < bestChange ||
                        (change == bestChange &&
                         age < changed[static_cast<std::size_t>(in)] +
                                   changed[static_cast<std::size_t>(out)])) {
                        in = c;
                        out = o;
                        bestChange = change;
                    }
                }
            }
            if (in < 0) {
                cover.weighUncovered();
                continue;
            }
            cover.remove(out);
            cover.add(in);
            changed[static_cast<std::size_t>(out)] = step;
            changed[static_cast<std::size_t>(in)] = step;
            lastAdded = in;
            lastDropped = out;
            if (bestChange >= 0) {
                cover.weighUncovered();
            }
            if (!best.empty() && cover.tickets() < bestTickets) {
                const double estimate = static_cast<double>(cover.tickets()) +
                                        kPatchCost * static_cast<double>(cover.uncoveredCases()) /
                                            static_cast<double>(orbits.heldPerTicket);
                if (estimate < std::min(nearlyEstimate, static_cast<double>(bestTickets))) {
                    nearly = cover.chosen();
                    nearlyEstimate = estimate;
                    found.nearlyUncovered = cover.uncoveredCases();
                }
            }
        }
    }

    const auto ticketsOf = [&](const std::vector<std::int32_t>& chosen) {
        std::vector<NumberSet> tickets;
        for (std::int32_t c : chosen) {
            for (const Permutation& g : *group) {
                tickets.push_back(applied(g, orbits.ticket[static_cast<std::size_t>(c)]));
            }
        }
        std::sort(tickets.begin(), tickets.end());
        tickets.erase(std::unique(tickets.begin(), tickets.end()), tickets.end());
        return tickets;
    };
    result.tickets = ticketsOf(best);
    result.seconds = clock.seconds();
    if (progress && !best.empty()) {
        progress({result.seconds, options.seconds, bestTickets});
    }
    found.wheel = std::move(result);
    found.nearly = ticketsOf(nearly);
    if (found.nearly.size() >= found.wheel.tickets.size()) {
        // Kept before the wheel came down to its size: no longer fewer.
        found.nearly.clear();
        found.nearlyUncovered = 0;
    }
    return found;
}

}  // namespace strikeout
