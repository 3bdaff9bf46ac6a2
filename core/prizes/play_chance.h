#pragma once
// What a random play of a given form wins at a draw: a play with as many bankers and drags on
// each side as `play`, its numbers at random. Its tickets win together, so its totals are not
// those of as many independent random tickets; they follow from how many drawn numbers land
// among its bankers and among its drags on each side (hypergeometric chances), each case judged
// as checkPlay judges a play. Plain functions; any thread.

#include <span>
#include <string>
#include <vector>

#include "core/prizes/chance_band.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/random_draw_band.h"
#include "core/tickets/play.h"

namespace strikeout {

// Every total (元, `multiple` times what one play wins) with its chance; `addOn`: bought with
// 追加. An amount the draw does not give counts 0.
PlayOutcomes randomPlayOutcomes(const Play& play, const DrawPayout& payout, bool addOn,
                                int multiple = 1);

// A play bought at a draw, `multiple` times.
struct PlayAtDraw {
    Play play;
    std::string issue;
    int multiple = 1;
};

// The band of random plays of the same forms bought at the same draws, against `won`: each 单式
// as a random ticket, each other play as a random play of its form (randomPlayOutcomes).
ChanceBand randomPlaysBand(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays,
                           bool addOn, std::int64_t won);

// The same for every play bought at each of the draws once; held as the plays and the draws,
// never as the plays times the draws.
ChanceBand randomPlaysBand(const DrawPayouts& payouts, std::span<const Play> plays,
                           std::span<const Draw> draws, bool addOn, std::int64_t won);

// The plays grouped by their draws, oldest draw first (issues order as they are drawn).
std::vector<PlaysAtDraw> playsByDraw(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays);

// The most work (randomDrawsWork) a band of the plays against random draws may take; a larger
// one compares with random plays of the same forms instead (randomPlaysBand), which costs next
// to nothing but spreads less when plays of a draw share numbers, and says so in its words.
inline constexpr double kRandomDrawsWork = 3e9;

// The band that a money total of these plays is read against: the plays against random draws
// (random_draw_band.h) within kRandomDrawsWork, else randomPlaysBand.
ChanceBand playsBand(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays, bool addOn,
                     std::int64_t won);
// The same for every play bought at each of the draws (newest first) once, with memory for the
// plays and for the draws, never for the plays times the draws.
ChanceBand playsBand(const DrawPayouts& payouts, std::span<const Play> plays,
                     std::span<const Draw> draws, bool addOn, std::int64_t won);

// The most memory (bytes) playsBand takes for `plays` bought at each of `draws` draws, the plays
// as the caller holds them left out.
std::uint64_t playsBandBytes(const Game& game, std::span<const Play> plays, std::size_t draws);

// The same for the totals of the plays of the draws up to each of `upTo` (issues, increasing),
// compared with wonAt: the prefixes of one simulation, so the bands grow as one story.
// A stop asked through watch.cancel gives an empty list; watch.progress follows the runs.
std::vector<ChanceBand> playsBands(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays,
                                   bool addOn, std::span<const std::string> upTo,
                                   std::span<const std::int64_t> wonAt,
                                   const BandWatch& watch = {});

}  // namespace strikeout
