#pragma once
// The band of the plays themselves against random draws. The question a money total raises is
// whether the numbers chosen did better than numbers that know nothing of the draw; the fair
// comparison keeps the plays as they were bought and lets the draws fall at random. Tickets of
// one draw then win together or not at all, as they really do: a wheel's tickets share their
// numbers, two copies of a ticket win twice the same, and a 复式's tickets win as a block. As
// many independent random tickets would have the same mean but a narrower spread, and would
// call ordinary luck of such plays "more than luck".
//
// Each run draws every draw's numbers afresh (the front and back numbers uniformly, without
// repeats) and judges every play bought at it, counted as checkPlay counts a play; a total is
// the sum over the draws. The amounts are each draw's own: an amount the draw does not give
// counts 0, as it does in the mean, which is exact. Seeded: the same plays, draws and seed give
// the same band on any number of threads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/common/cancellation.h"
#include "core/prizes/chance_band.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/play.h"

namespace strikeout {

// A play bought `multiple` times.
struct PlayBought {
    Play play;
    int multiple = 1;
};

// The plays bought at one draw, judged by what it paid.
struct PlaysAtDraw {
    DrawPayout payout;
    std::vector<PlayBought> plays;
};

// A long band's stop and progress: the runs go in blocks, and `progress` is told (blocks done,
// blocks) on the calling thread as they end. A stop asked through `cancel` is heeded between
// blocks; the band is then not worked out and comes back empty.
struct BandWatch {
    const CancelFlag* cancel = nullptr;
    ProgressFn progress;

    bool stopped() const { return cancel != nullptr && cancel->isCancelled(); }
};

// The band of the plays at their draws, compared with `won`; `addOn`: bought with 追加.
ChanceBand randomDrawsBand(const Game& game, std::span<const PlaysAtDraw> draws, bool addOn,
                           std::int64_t won, int runs = kChanceBandRuns, std::uint64_t seed = 1);

// The bands of the totals after draws [0, ends[i]) (the same runs for every i, so the bands
// grow as one story), each compared with wonAt[i]; ends increasing, at most draws.size().
// Empty when stopped.
std::vector<ChanceBand> randomDrawsBands(const Game& game, std::span<const PlaysAtDraw> draws,
                                         bool addOn, std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt,
                                         int runs = kChanceBandRuns, std::uint64_t seed = 1,
                                         const BandWatch& watch = {});

// The same for the same plays bought at each of the draws (their payouts, oldest first): the
// plays are made ready once for every draw, so the memory is that of the plays and that of the
// draws, never of the plays times the draws.
std::vector<ChanceBand> randomDrawsBands(const Game& game, std::span<const DrawPayout> draws,
                                         std::span<const PlayBought> plays, bool addOn,
                                         std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt,
                                         int runs = kChanceBandRuns, std::uint64_t seed = 1,
                                         const BandWatch& watch = {});

// The work of a band in plays judged (runs × the plays' judging units over the draws): callers
// with a budget compare it before they ask.
double randomDrawsWork(std::span<const PlaysAtDraw> draws, int runs = kChanceBandRuns);
// The same for `plays` bought at each of `draws` draws.
double randomDrawsWork(std::span<const Play> plays, std::size_t draws, int runs = kChanceBandRuns);
// The most memory (bytes) the band of `plays` bought once at each of `draws` draws takes, the
// plays as the caller holds them left out.
std::uint64_t randomDrawsBytes(const Game& game, std::span<const Play> plays, std::size_t draws,
                               int runs = kChanceBandRuns);

}  // namespace strikeout
