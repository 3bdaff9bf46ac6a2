#pragma once
// The search for a wheel among those a group of permutations of the pool maps onto themselves.
// Under the group the tickets fall into orbits and so do the cases; a ticket's orbit holds a
// case's whole orbit or none of it, so choosing orbits of tickets that hold every orbit of cases
// is a set cover over a few hundred or thousand orbits instead of tens of thousands of tickets.
// A local search on that cover (a chosen orbit out, one holding a random uncovered case in, the
// cases left uncovered weighing more each step) finds small wheels of this kind quickly; the
// wheel is every ticket of the chosen orbits.
//
// Seeded and bounded by counted work like cover_search.h, and what it returns is likewise a
// candidate only: the caller proves it (wheel_check.h). Runs on the calling thread; a stop
// request ends it with the smallest wheel found so far. Only for a task without filters (filters
// are no symmetry).

#include <cstdint>
#include <vector>

#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/tickets/cover_search.h"
#include "core/tickets/wheel_task.h"

namespace strikeout {

// A group of permutations of the pool positions: the first `cycles` runs of `cycle` positions
// are each the integers modulo `cycle`, all moved together by x -> x + 1 and, with a
// multiplier above 1 (prime to the cycle), by x -> multiplier * x; the positions after them stay
// where they are.
struct PoolSymmetry {
    int cycle = 0;
    int multiplier = 1;
    int cycles = 1;

    friend bool operator==(const PoolSymmetry&, const PoolSymmetry&) = default;
};

// Whether a wheel of v numbers is first searched among wheels that a group of the numbers maps
// onto themselves: far fewer choices, and good wheels are often of that kind. From 13 numbers
// (below, the search among all wheels reaches the records by itself) to 24 (beyond, the greedy
// wheels alone take much of the time).
constexpr bool searchedBySymmetry(int v) {
    return v >= 13 && v <= 24;
}

// The groups worth searching under for a pool of v numbers: the cycle of all but one number,
// of all but three and of all numbers. Empty where searchedBySymmetry is false.
std::vector<PoolSymmetry> symmetriesFor(int v);

// What the search by orbits found: the smallest wheel made of orbits, and fewer orbits of
// tickets that leave a few cases uncovered, which a few single tickets may make a wheel smaller
// still (nearly: pool positions, not a wheel; empty when no such choice was met).
struct OrbitSearchResult {
    CoverSearchResult wheel;
    std::vector<NumberSet> nearly;
    std::int64_t nearlyUncovered = 0;  // the cases `nearly` leaves uncovered
};

// Searches for a small wheel that `symmetry` maps onto itself (options: seed, seconds, target,
// stallSeconds; start is not used). Fails for a task with filters, a symmetry that is no
// permutation of the pool, or a task too large to set out by orbits. When cancelled it returns
// the smallest wheel found so far, or none when none was whole yet (wheel.cancelled set, no
// tickets).
Result<OrbitSearchResult> searchOrbitCover(const WheelTask& task, PoolSymmetry symmetry,
                                           const CoverSearchOptions& options,
                                           const CancelFlag* cancel = nullptr,
                                           const CoverSearchProgressFn& progress = {});

}  // namespace strikeout
