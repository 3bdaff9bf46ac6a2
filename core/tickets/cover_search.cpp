#include "core/tickets/cover_search.h"

#include <algorithm>
#include <optional>

#include "core/common/cpu_versions.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/orbit_search.h"
#include "core/tickets/search_support.h"

namespace strikeout {
namespace {

// A case the guarantee does not speak of starts with this count, so it is never uncovered.
constexpr std::uint32_t kNotRequired = 1u << 30;
// A ticket just changed is left alone for this many moves, so a move is not undone at once.
constexpr std::int64_t kTenure = 6;
// How many cases a move of the search, or a number chosen for a greedy ticket, may look at
// before the choices are narrowed to a random few.
constexpr std::int64_t kWorkPerStep = 20000;
// The shares of the time for the searches by orbits under a few groups (all together) and
// under each of two rotations; the rest is for the search among all wheels.
constexpr double kOrbitShare = 0.5;
constexpr double kRotationShare = 0.1;

using Random = SearchRandom;
using Clock = SearchClock;

// A random number of the set (not empty).
int randomOf(Random& random, NumberSet set) {
    for (int skip = randomBelow(random, static_cast<std::size_t>(countOf(set))); skip > 0; --skip) {
        set &= set - 1;
    }
    return std::countr_zero(set);
}

// The rotation of the first n pool positions by one place (the others stay), and its powers:
// the symmetry a wheel may be searched under. n = 0 is no symmetry.
struct Rotation {
    int n = 0;

    int order() const { return std::max(1, n); }
    NumberSet apply(NumberSet set, int steps) const {
        if (n == 0 || steps == 0) {
            return set;
        }
        const NumberSet low = (NumberSet{1} << n) - 1;
        const NumberSet part = set & low;
        return (set & ~low) | (((part << steps) | (part >> (n - steps))) & low);
    }
};

// The tickets and, for every case, how many tickets hold t of it. Under a rotation the tickets
// stand for their orbits and the cases are counted by orbit: a case's count is how many of the
// orbit's cases the tickets hold, each ticket's orbit covering the whole orbit of a case it
// holds. Each case also has a weight that grows while it stays uncovered. Every change and
// weighing charges the search's clock with the cases it goes through.
class CoverState {
public:
    CoverState(const WheelTask& task, const std::vector<std::uint8_t>& required, Rotation rotation,
               SearchClock& clock)
        : v_(task.v()),
          k_(task.k()),
          m_(task.guarantee.m),
          t_(task.guarantee.t),
          all_((NumberSet{1} << v_) - 1),
          rotation_(rotation),
          ranks_(v_, m_),
          clock_(clock) {
        for (int inside = t_; inside <= std::min(m_, k_); ++inside) {
            heldPerTicket_ += binomial(k_, inside) * binomial(v_ - k_, m_ - inside);
        }
        clock_.charge(ranks_.count());
        idOf_.assign(static_cast<std::size_t>(ranks_.count()), -1);
        for (std::int64_t r = 0; r < ranks_.count(); ++r) {
            if (idOf_[static_cast<std::size_t>(r)] >= 0) {
                continue;
            }
            const auto id = static_cast<std::int32_t>(cases_.size());
            const NumberSet first = ranks_.unrank(r);
            cases_.push_back(first);
            for (int j = 0; j < rotation_.order(); ++j) {
                idOf_[static_cast<std::size_t>(ranks_.rank(rotation_.apply(first, j)))] = id;
            }
        }
        count_.assign(cases_.size(), kNotRequired);
        weight_.assign(cases_.size(), 1);
        where_.assign(cases_.size(), -1);
        for (std::size_t id = 0; id < cases_.size(); ++id) {
            if (required[static_cast<std::size_t>(ranks_.rank(cases_[id]))] != 0) {
                count_[id] = 0;
                markUncovered(static_cast<std::int32_t>(id));
            }
        }
    }

    std::size_t size() const { return tickets_.size(); }
    const std::vector<NumberSet>& tickets() const { return tickets_; }
    std::int64_t uncovered() const { return static_cast<std::int64_t>(uncovered_.size()); }
    NumberSet all() const { return all_; }
    int t() const { return t_; }
    const Rotation& rotation() const { return rotation_; }
    int v() const { return v_; }
    int k() const { return k_; }
    int m() const { return m_; }

    // The cases one ticket trades when one of its numbers changes: none when the pool holds no
    // more than m - t numbers beside a ticket, for then every ticket holds every case.
    std::int64_t workPerMove() const {
        return 2 * binomial(k_ - 1, t_ - 1) * binomial(v_ - k_ - 1, m_ - t_);
    }

    // The tickets of the wheel: each ticket's orbit, each distinct ticket once.
    std::vector<NumberSet> wheel() const { return expanded(tickets_); }
    std::int64_t wheelSize() const {
        return static_cast<std::int64_t>(rotation_.n == 0 ? tickets_.size() : wheel().size());
    }
    std::vector<NumberSet> expanded(const std::vector<NumberSet>& tickets) const {
        std::vector<NumberSet> all;
        for (NumberSet ticket : tickets) {
            for (int j = 0; j < rotation_.order(); ++j) {
                all.push_back(rotation_.apply(ticket, j));
            }
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }

    // An uncovered case, turned by a random step of the rotation.
    NumberSet uncoveredCase(Random& random) const {
        const auto at = static_cast<std::size_t>(randomBelow(random, uncovered_.size()));
        const NumberSet first = cases_[static_cast<std::size_t>(uncovered_[at])];
        return rotation_.apply(first,
                               randomBelow(random, static_cast<std::size_t>(rotation_.order())));
    }

    // Work of the search's own, beside what the state's changes charge.
    void charge(std::int64_t work) { clock_.charge(work); }

    void add(NumberSet ticket) {
        clock_.charge(heldPerTicket_);
        tickets_.push_back(ticket);
        forEachHeld(ticket, [&](std::int32_t id) { raise(id); });
    }

    void removeAt(std::size_t i) {
        clock_.charge(heldPerTicket_);
        forEachHeld(tickets_[i], [&](std::int32_t id) { lower(id); });
        tickets_[i] = tickets_.back();
        tickets_.pop_back();
    }

    // The cases that ticket i alone holds (a lower bound under a rotation).
    std::int64_t heldAlone(std::size_t i) const {
        clock_.charge(heldPerTicket_);
        std::int64_t alone = 0;
        forEachHeld(tickets_[i], [&](std::int32_t id) {
            alone += count_[static_cast<std::size_t>(id)] == 1 ? 1 : 0;
        });
        return alone;
    }

    // How many uncovered cases a ticket `part` + p would hold that `part` does not: those that
    // meet part in t-1 numbers and hold p (|part| >= t-1).
    std::int64_t gain(NumberSet part, int p) const {
        clock_.charge(throughWork(countOf(part)));
        std::int64_t gained = 0;
        forEachThrough(part, p, all_ & ~(part | bitOf(p)), [&](std::int32_t id) {
            gained += count_[static_cast<std::size_t>(id)] == 0 ? 1 : 0;
        });
        return gained;
    }

    // The change in the weight of the uncovered cases when ticket i trades x for y.
    std::int64_t weightedDelta(std::size_t i, int x, int y) const {
        clock_.charge(2 * throughWork(k_ - 1));
        const NumberSet ticket = tickets_[i];
        const NumberSet rest = ticket & ~bitOf(x);
        const NumberSet outside = all_ & ~(ticket | bitOf(y));
        std::int64_t change = 0;
        forEachThrough(rest, x, outside, [&](std::int32_t id) {
            if (count_[static_cast<std::size_t>(id)] == 1) {
                change += weight_[static_cast<std::size_t>(id)];
            }
        });
        forEachThrough(rest, y, outside, [&](std::int32_t id) {
            if (count_[static_cast<std::size_t>(id)] == 0) {
                change -= weight_[static_cast<std::size_t>(id)];
            }
        });
        return change;
    }

    // Ticket i trades x for y.
    void move(std::size_t i, int x, int y) {
        clock_.charge(2 * throughWork(k_ - 1));
        const NumberSet ticket = tickets_[i];
        const NumberSet rest = ticket & ~bitOf(x);
        const NumberSet outside = all_ & ~(ticket | bitOf(y));
        forEachThrough(rest, x, outside, [&](std::int32_t id) { lower(id); });
        forEachThrough(rest, y, outside, [&](std::int32_t id) { raise(id); });
        tickets_[i] = rest | bitOf(y);
    }

    // Every case left uncovered weighs one more.
    void weighUncovered() {
        clock_.charge(uncovered());
        for (std::int32_t id : uncovered_) {
            ++weight_[static_cast<std::size_t>(id)];
        }
    }

private:
    // The cases forEachThrough goes through for a part of `part` numbers.
    std::int64_t throughWork(int part) const {
        return binomial(part, t_ - 1) * binomial(v_ - part - 1, m_ - t_);
    }

    // Calls fn(case id) for every case that meets `ticket` in at least t numbers.
    template <class Fn>
    void forEachHeld(NumberSet ticket, Fn&& fn) const {
        const NumberSet outside = all_ & ~ticket;
        for (int inside = t_; inside <= std::min(m_, k_); ++inside) {
            forEachSubset(ticket, inside, [&](NumberSet part) {
                forEachSubset(outside, m_ - inside, [&](NumberSet more) { fn(idOf(part | more)); });
            });
        }
    }

    // Calls fn(case id) for every case A + p + C: A a (t-1)-subset of `part`, C an (m-t)-subset
    // of `outside`.
    template <class Fn>
    void forEachThrough(NumberSet part, int p, NumberSet outside, Fn&& fn) const {
        const NumberSet pBit = bitOf(p);
        if (m_ == t_) {
            forEachSubset(part, t_ - 1, [&](NumberSet a) { fn(idOf(a | pBit)); });
            return;
        }
        scratch_.clear();
        forEachSubset(outside, m_ - t_, [&](NumberSet c) { scratch_.push_back(c); });
        forEachSubset(part, t_ - 1, [&](NumberSet a) {
            for (NumberSet c : scratch_) {
                fn(idOf(a | c | pBit));
            }
        });
    }

    std::int32_t idOf(NumberSet subset) const {
        return idOf_[static_cast<std::size_t>(ranks_.rank(subset))];
    }
    void raise(std::int32_t id) {
        if (count_[static_cast<std::size_t>(id)]++ == 0) {
            markCovered(id);
        }
    }
    void lower(std::int32_t id) {
        if (--count_[static_cast<std::size_t>(id)] == 0) {
            markUncovered(id);
        }
    }
    void markUncovered(std::int32_t id) {
        where_[static_cast<std::size_t>(id)] = static_cast<std::int32_t>(uncovered_.size());
        uncovered_.push_back(id);
    }
    void markCovered(std::int32_t id) {
        const std::int32_t at = where_[static_cast<std::size_t>(id)];
        const std::int32_t last = uncovered_.back();
        uncovered_[static_cast<std::size_t>(at)] = last;
        where_[static_cast<std::size_t>(last)] = at;
        uncovered_.pop_back();
        where_[static_cast<std::size_t>(id)] = -1;
    }

    int v_;
    int k_;  // the numbers of a ticket
    int m_;
    int t_;
    NumberSet all_;
    Rotation rotation_;
    SubsetRanks ranks_;
    std::vector<std::int32_t> idOf_;  // case rank -> case id (its orbit)
    std::vector<NumberSet> cases_;    // case id -> one case of it
    std::vector<NumberSet> tickets_;
    std::vector<std::uint32_t> count_;
    std::vector<std::uint32_t> weight_;
    std::vector<std::int32_t> where_;  // case id -> place in uncovered_, or -1
    std::vector<std::int32_t> uncovered_;
    mutable std::vector<NumberSet> scratch_;
    SearchClock& clock_;
    std::int64_t heldPerTicket_ = 0;  // the cases one ticket holds
};

// The ticket of the greedy start for an uncovered case: t of its numbers, then one number at a
// time, the one that makes the ticket hold most uncovered cases.
NumberSet greedyTicket(const CoverState& state, NumberSet uncoveredCase, Random& random) {
    NumberSet ticket = 0;
    for (int i = 0; i < state.t(); ++i) {
        ticket |= bitOf(randomOf(random, uncoveredCase & ~ticket));
    }
    while (countOf(ticket) < state.k()) {
        NumberSet candidates = state.all() & ~ticket;
        // Where weighing a number costs much, a random few are weighed.
        const std::int64_t work = binomial(countOf(ticket), state.t() - 1) *
                                  binomial(state.v() - countOf(ticket) - 1, state.m() - state.t());
        const std::int64_t weighed =
            std::max<std::int64_t>(2, kWorkPerStep / std::max<std::int64_t>(1, work));
        while (countOf(candidates) > weighed) {
            candidates &= ~bitOf(randomOf(random, candidates));
        }
        int best = randomOf(random, candidates);
        std::int64_t bestGain = -1;
        for (NumberSet rest = candidates; rest != 0; rest &= rest - 1) {
            const int p = std::countr_zero(rest);
            const std::int64_t gained = state.gain(ticket, p);
            if (gained > bestGain) {
                best = p;
                bestGain = gained;
            }
        }
        ticket |= bitOf(best);
    }
    return ticket;
}

// A ticket the filters keep that holds t of the case: greedy tries, then every ticket made of t
// numbers of the case and k - t others, in order. None when there is none.
std::optional<NumberSet> allowedTicketFor(const WheelTask& task, const CoverState& state,
                                          NumberSet uncoveredCase, Random& random) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const NumberSet ticket = greedyTicket(state, uncoveredCase, random);
        if (task.allows(ticket)) {
            return ticket;
        }
    }
    std::optional<NumberSet> found;
    forEachSubset(uncoveredCase, state.t(), [&](NumberSet part) {
        forEachSubset(state.all() & ~part, state.k() - state.t(), [&](NumberSet more) {
            if (!found && task.allows(part | more)) {
                found = part | more;
            }
        });
    });
    return found;
}

// Drops the tickets the others can do without, last first.
void dropSpareTickets(CoverState& state) {
    for (std::size_t i = state.size(); i-- > 0;) {
        const NumberSet ticket = state.tickets()[i];
        state.removeAt(i);
        if (state.uncovered() > 0) {
            state.add(ticket);  // needed after all: back at the end, where i has been
            continue;
        }
    }
}

// The ticket that holds fewest cases alone (the first of them).
std::size_t leastNeededTicket(const CoverState& state) {
    std::size_t least = 0;
    std::int64_t fewest = -1;
    for (std::size_t i = 0; i < state.size(); ++i) {
        const std::int64_t alone = state.heldAlone(i);
        if (fewest < 0 || alone < fewest) {
            least = i;
            fewest = alone;
        }
    }
    return least;
}

// One search: a state, the time it may take, when it should stop, and how to report.
struct Search {
    const WheelTask& task;
    const CoverSearchOptions& options;
    Clock& clock;
    const CancelFlag* cancel;
    Random& random;
    std::function<void(std::int64_t size)> found;  // a wheel of this many tickets was found
    std::int64_t moves = 0;
    bool stopped = false;  // cancelled

    bool cancelled() const { return cancel != nullptr && cancel->isCancelled(); }
};

// Fills the state up to a wheel, ticket by ticket. Fails when a case can be held by no ticket
// the filters keep.
Status completeGreedily(CoverState& state, Search& search) {
    while (state.uncovered() > 0) {
        const NumberSet uncoveredCase = state.uncoveredCase(search.random);
        NumberSet ticket = greedyTicket(state, uncoveredCase, search.random);
        if (!search.task.allows(ticket)) {
            const auto allowed = allowedTicketFor(search.task, state, uncoveredCase, search.random);
            if (!allowed) {
                return Error{"没有一注符合缩水条件的彩票能保住 " +
                             numbersText(numbersOf(search.task.redsOf(uncoveredCase)))};
            }
            ticket = *allowed;
        }
        state.add(ticket);
        if (search.cancelled()) {
            search.stopped = true;
            return Error{"已停止"};
        }
    }
    return success();
}

// Makes the wheel in `state` (whole on entry) smaller until `until` seconds on the clock, the
// target or a stall; returns the smallest wheel found (state tickets: orbits under a rotation).
// Most of its time goes to counting bits, which the CPU levels with POPCNT do in one step.
STRIKEOUT_CLONES_V3_V4 std::vector<NumberSet> shrink(CoverState& state, Search& search,
                                                     double until) {
    dropSpareTickets(state);
    std::vector<NumberSet> best = state.tickets();
    std::int64_t bestSize = state.wheelSize();
    search.found(bestSize);
    const double start = search.clock.seconds();
    double lastBetter = start;
    std::vector<std::int64_t> changedAt;
    struct Candidate {
        std::size_t ticket;
        NumberSet target;  // the case as turned for this ticket
    };
    std::vector<Candidate> candidates;
    struct Move {
        std::size_t ticket;
        int out;  // the number the ticket gives up
        int in;   // the number it takes
    };
    std::vector<Move> moves;
    const auto movesWeighed = static_cast<std::size_t>(
        std::max<std::int64_t>(8, kWorkPerStep / std::max<std::int64_t>(1, state.workPerMove())));
    for (std::int64_t step = 0;; ++step) {
        const bool whole = state.uncovered() == 0;
        if (whole) {
            // A spare ticket holds no case alone: leastNeededTicket finds it first, and its
            // wheel is whole again at once.
            const std::int64_t size = state.wheelSize();
            if (size < bestSize) {
                best = state.tickets();
                bestSize = size;
                lastBetter = search.clock.seconds();
                search.found(bestSize);
            }
            if (bestSize <= search.options.target || state.size() <= 1) {
                break;
            }
        }
        if (whole || (step & 63) == 0) {
            const double now = search.clock.seconds();
            const double stall = search.options.stallSeconds;
            const bool stalled = stall > 0 && now - lastBetter > std::max(stall, (now - start) / 2);
            if (search.cancelled()) {
                search.stopped = true;
                break;
            }
            if (now >= until || stalled) {
                break;
            }
        }
        if (whole) {
            const std::size_t dropped = leastNeededTicket(state);
            state.removeAt(dropped);
            if (dropped < changedAt.size()) {
                changedAt[dropped] = changedAt.back();
                changedAt.pop_back();
            }
            continue;
        }
        changedAt.resize(state.size(), -kTenure);
        // Aim at an uncovered case. Of the tickets that hold most of it, one trades a number
        // outside the case for one inside: the trade that adds least weight of uncovered cases
        // (ties drawn at random), leaving alone the tickets changed in the last few moves.
        // Under a rotation every turn of the case is aimed at.
        const NumberSet uncoveredCase = state.uncoveredCase(search.random);
        const auto& tickets = state.tickets();
        // The (ticket, turn) pairs that hold most of the case, found in one pass.
        state.charge(static_cast<std::int64_t>(tickets.size()) * state.rotation().order());
        int most = -1;
        candidates.clear();
        for (int turn = 0; turn < state.rotation().order(); ++turn) {
            const NumberSet target = state.rotation().apply(uncoveredCase, turn);
            for (std::size_t i = 0; i < tickets.size(); ++i) {
                const int shared = countOf(tickets[i] & target);
                if (shared < most || changedAt[i] + kTenure > step) {
                    continue;
                }
                if (shared > most) {
                    most = shared;
                    candidates.clear();
                }
                candidates.push_back({i, target});
            }
        }
        moves.clear();
        for (const auto& [i, target] : candidates) {
            for (NumberSet xs = tickets[i] & ~target; xs != 0; xs &= xs - 1) {
                for (NumberSet ys = target & ~tickets[i]; ys != 0; ys &= ys - 1) {
                    moves.push_back({i, std::countr_zero(xs), std::countr_zero(ys)});
                }
            }
        }
        state.charge(static_cast<std::int64_t>(moves.size()));
        // Where weighing one move costs much (a lotto design of many numbers), a random few.
        if (moves.size() > movesWeighed) {
            for (std::size_t k = 0; k < movesWeighed; ++k) {
                std::swap(moves[k], moves[k + static_cast<std::size_t>(
                                                  randomBelow(search.random, moves.size() - k))]);
            }
            moves.resize(movesWeighed);
        }
        std::int64_t bestChange = 0;
        const Move* best = nullptr;
        std::size_t ties = 0;
        for (const Move& move : moves) {
            if (search.task.filtered() &&
                !search.task.allows((tickets[move.ticket] & ~bitOf(move.out)) | bitOf(move.in))) {
                continue;
            }
            const std::int64_t change = state.weightedDelta(move.ticket, move.out, move.in);
            if (best == nullptr || change < bestChange) {
                bestChange = change;
                best = &move;
                ties = 1;
            } else if (change == bestChange && randomBelow(search.random, ++ties) == 0) {
                best = &move;
            }
        }
        ++search.moves;
        if (best == nullptr) {
            continue;
        }
        state.move(best->ticket, best->out, best->in);
        changedAt[best->ticket] = step;
        if (bestChange >= 0) {
            state.weighUncovered();
        }
    }
    return best;
}

}  // namespace

Result<CoverSearchResult> searchCover(const WheelTask& task, const CoverSearchOptions& options,
                                      const CancelFlag* cancel,
                                      const CoverSearchProgressFn& progress) {
    Clock clock;
    Random random(options.seed);
    std::int64_t bestSize = 0;
    double lastReport = -1;
    Search search{task, options, clock, cancel, random, [&](std::int64_t size) {
                      if (bestSize == 0 || size < bestSize) {
                          bestSize = size;
                      }
                      const double now = clock.seconds();
                      if (progress && now - lastReport >= 0.1) {
                          progress({now, options.seconds, bestSize});
                          lastReport = now;
                      }
                  }};
    const std::vector<std::uint8_t> required = task.requiredSubsets();

    // First a set cover over orbits under each of a few groups (orbit_search.h), then a
    // search among the wheels a rotation of all the numbers, or of all but the last, maps onto
    // themselves; the smallest wheel found is where the search among all wheels starts.
    std::vector<NumberSet> start = options.start;
    const bool symmetric =
        options.start.empty() && !task.filtered() && searchedBySymmetry(task.v());
    const auto keep = [&](std::vector<NumberSet> wheel) {
        if (!wheel.empty() && (start.empty() || wheel.size() < start.size())) {
            start = std::move(wheel);
            search.found(static_cast<std::int64_t>(start.size()));
        }
    };
    const auto reached = [&] {
        return search.stopped ||
               (!start.empty() && static_cast<std::int64_t>(start.size()) <= options.target);
    };
    if (symmetric) {
        const std::vector<PoolSymmetry> symmetries = symmetriesFor(task.v());
        double until = 0;
        for (std::size_t k = 0; k < symmetries.size() && !reached(); ++k) {
            until += options.seconds * kOrbitShare / static_cast<double>(symmetries.size());
            CoverSearchOptions each = options;
            each.seed = options.seed + k;
            each.seconds = until - clock.seconds();
            each.stallSeconds = 0;  // a better choice of orbits often comes late
            if (each.seconds <= 0) {
                continue;
            }
            auto found = searchOrbitCover(
                task, symmetries[k], each, cancel,
                [&](const CoverSearchProgress& now) { search.found(now.bestSize); });
            if (found) {
                clock.chargeSeconds(found->wheel.seconds);
            }
            if (!found) {
                continue;  // too large a task to set out by orbits
            }
            search.stopped = found->wheel.cancelled;
            keep(std::move(found->wheel.tickets));
            if (!search.stopped && !found->nearly.empty()) {
                // Fewer orbits and a few single tickets for the cases they leave.
                CoverState patched(task, required, Rotation{}, clock);
                for (NumberSet ticket : found->nearly) {
                    patched.add(ticket);
                }
                if (completeGreedily(patched, search)) {
                    dropSpareTickets(patched);
                    keep(patched.tickets());
                }
            }
        }
        for (int turned : {task.v(), task.v() - 1}) {
            if (reached()) {
                break;
            }
            until += options.seconds * kRotationShare;
            CoverState rotated(task, required, Rotation{turned}, clock);
            if (!completeGreedily(rotated, search) || clock.seconds() >= until) {
                break;
            }
            keep(rotated.expanded(shrink(rotated, search, until)));
        }
    }
    CoverState state(task, required, Rotation{}, clock);
    for (NumberSet ticket : start) {
        state.add(ticket);
    }
    if (auto whole = completeGreedily(state, search); !whole) {
        return Error{whole.error()};
    }
    CoverSearchResult result;
    result.tickets = search.stopped ? state.tickets() : shrink(state, search, options.seconds);
    // The wheel as returned has no spare ticket: each one holds some case no other holds.
    CoverState last(task, required, Rotation{}, clock);
    for (NumberSet ticket : result.tickets) {
        last.add(ticket);
    }
    dropSpareTickets(last);
    result.tickets = last.tickets();
    result.moves = search.moves;
    result.seconds = clock.seconds();
    result.cancelled = search.stopped;
    if (progress) {
        progress(
            {result.seconds, options.seconds, static_cast<std::int64_t>(result.tickets.size())});
    }
    return result;
}

}  // namespace strikeout
