#pragma once
// What every wheel search runs on: seeded random numbers, so one seed always gives one wheel,
// and a clock for the search's budget, counted in work.

#include <cstddef>
#include <cstdint>
#include <random>

namespace strikeout {

using SearchRandom = std::mt19937_64;

// A whole number in 0 .. n - 1 (n above 0).
inline int randomBelow(SearchRandom& random, std::size_t n) {
    return static_cast<int>(random() % static_cast<std::uint64_t>(n));
}

// The work a search does in a second of a typical desktop's time: the cases and tickets its
// steps go through (each step charges what it did).
inline constexpr double kSearchWorkPerSecond = 1.0e8;

// The search's clock: seconds counted from the work done, never read from the wall. The same
// seed makes the same steps, which charge the same work, so one request gives one wheel on any
// machine at any load; a slower or busier machine only takes longer to reach it.
class SearchClock {
public:
    void charge(std::int64_t work) { work_ += work; }
    void chargeSeconds(double seconds) {
        work_ += static_cast<std::int64_t>(seconds * kSearchWorkPerSecond);
    }
    double seconds() const { return static_cast<double>(work_) / kSearchWorkPerSecond; }

private:
    std::int64_t work_ = 0;
};

}  // namespace strikeout
