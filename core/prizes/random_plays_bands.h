#pragma once
// The bands of random plays of the same forms at the same draws, for the totals up to each of a
// list of draws: what the plays' money is read against when judging them against random draws
// would take too long (play_chance.h). Each play of one ticket is a random ticket; each other
// play a random play of its form, its outcomes worked out once per form and draw
// (randomPlayOutcomes). The plays of one form at one draw win independently, so how many of
// them win each amount is one multinomial sample, and so are the winners of each grade among
// the draw's random tickets: a run costs the draws times their forms and grades, whatever the
// number of plays. One simulation gives every prefix, so the bands grow as one story.
//
// Seeded: the same plays, draws and seed give the same bands. Runs on the calling thread; a stop
// asked through the watch is heeded within a few runs and gives no band.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/prizes/chance_band.h"
#include "core/prizes/random_draw_band.h"

namespace strikeout {

// The bands of the totals after draws [0, ends[i]) (draws oldest first, ends increasing, at most
// draws.size()), each compared with wonAt[i]. Empty when stopped; watch.progress follows the
// runs.
std::vector<ChanceBand> randomPlaysBands(std::span<const PlaysAtDraw> draws, bool addOn,
                                         std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt,
                                         int runs = kChanceBandRuns, std::uint64_t seed = 1,
                                         const BandWatch& watch = {});

}  // namespace strikeout
