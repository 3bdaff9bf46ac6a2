#pragma once
// The search for a small wheel: a greedy start, then a local search over the tickets as bit
// masks of pool positions. At a fixed number of tickets each move aims at a case no ticket holds
// and trades one number of a ticket for one of the case's: of the tickets holding most of the
// case, the trade that adds least weight of uncovered cases, where a case weighs more the longer
// it stays uncovered while the search is stuck (this weighting beat simulated annealing on the
// same moves by some 5-10 % in wheel size). When no case is left the wheel is kept, the ticket
// that holds the fewest cases alone is dropped, and the search goes on one smaller. From 13 to
// 24 numbers it first searches by orbits under a few groups (orbit_search.h), then among the
// wheels a rotation of the numbers maps onto themselves, and starts from the smallest found.
//
// Seeded, and its time counted from the work it does (search_support.h), never read from the wall:
// the same seed makes the same moves to the same end, so one request gives one wheel on any
// machine at any load. What it returns is a candidate only: the caller proves it (wheel_check.h)
// before anyone sees it.
//
// Runs on the calling thread; a long search belongs on a worker thread, with the CancelFlag of
// the one who may stop it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/tickets/wheel_task.h"

namespace strikeout {

// The default time a wheel search may take, in counted seconds (search_support.h).
inline constexpr double kDefaultWheelSeconds = 10.0;

struct CoverSearchOptions {
    std::uint64_t seed = 1;
    double seconds = kDefaultWheelSeconds;  // the most it may take, counted
    // Stop as soon as a wheel of this many tickets or fewer is found (0: search all the time).
    std::int64_t target = 0;
    // Stop when no smaller wheel was found for this long and for half the time spent so far
    // (0: never stop early).
    double stallSeconds = 0.0;
    // A wheel (pool positions) to start from instead of the greedy one; it must hold.
    std::vector<NumberSet> start;
};

struct CoverSearchProgress {
    double elapsedSeconds = 0;
    double budgetSeconds = 0;
    std::int64_t bestSize = 0;  // tickets of the smallest wheel found so far
};
using CoverSearchProgressFn = std::function<void(const CoverSearchProgress&)>;

struct CoverSearchResult {
    std::vector<NumberSet> tickets;  // pool positions, the smallest wheel found
    std::int64_t moves = 0;
    double seconds = 0;
    bool cancelled = false;
};

// Searches for a small set of tickets (pool positions, each kept by the task's filters) that
// meets every case the task speaks of in t numbers. Fails when some case can be met by no
// ticket the filters keep. When cancelled it returns the smallest wheel found so far.
Result<CoverSearchResult> searchCover(const WheelTask& task, const CoverSearchOptions& options,
                                      const CancelFlag* cancel = nullptr,
                                      const CoverSearchProgressFn& progress = {});

}  // namespace strikeout
