#pragma once
// What as many random tickets would have won: not only on average but how widely. A total won is
// ruled by rare large prizes, so a total beside the mean alone says little: the band holds the
// middle 90 % of the totals that random tickets win at the same draws (the same number of
// tickets at each), and the share of random totals at least as large as the one won tells how
// often chance alone does as well.
//
// The random totals come from a seeded simulation of `runs` runs (10,000 by default), each drawn
// exactly: at every group of draws that pay alike, the winners of each grade among all their
// tickets are drawn as one multinomial sample, and each win of a grade whose amount differs from
// draw to draw is placed at a draw in proportion to its tickets. An amount the draw does not give
// counts 0, as it does in the mean. Same inputs and seed, same band.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/prizes/draw_payouts.h"

namespace strikeout {

// The random tickets bought at one draw, each `multiple` times over (a ticket bought 5 times
// wins 5 times what it wins once).
struct TicketsAtDraw {
    std::string issue;
    std::int64_t tickets = 0;
    int multiple = 1;
};

// A random play whose outcome at its draw is known whole: each total it can win (元, its
// multiple counted) with its chance, the chances adding up to 1. A 复式 or 胆拖 is judged so:
// its tickets win together, so they are not as many independent random tickets. `plays` such
// plays are bought, each at random on its own: plays of one form at one draw are held once.
struct PlayOutcomes {
    std::vector<double> chance;
    std::vector<std::int64_t> won;
    std::int64_t plays = 1;
};

struct ChanceBand {
    double mean = 0;        // 元: the exact expectation
    std::int64_t low = 0;   // 元: 5 % of the random totals are below it
    std::int64_t high = 0;  // 元: 5 % are above it
    double atLeastWon = 1;  // the share of random totals of at least the amount won
    int runs = 0;
    std::int64_t won = 0;  // 元: the total compared
    // What the totals are of: as many random tickets at the same draws, or the plays themselves
    // against random draws (random_draw_band.h).
    bool randomDraws = false;
    // Winning tickets of the total compared whose amount is not published yet: while there are
    // any, the total is not whole, and the band's words give no range and no verdict.
    std::int64_t unknownAmounts = 0;

    // Whether the total won is below, inside or above the band.
    int side() const { return won < low ? -1 : won > high ? 1 : 0; }
};

inline constexpr int kChanceBandRuns = 10'000;

// The band of random tickets at the draws (each judged by payouts), `addOn` when they were
// bought with 追加, compared with `won`.
ChanceBand chanceBand(const DrawPayouts& payouts, std::span<const TicketsAtDraw> draws, bool addOn,
                      std::int64_t won, int runs = kChanceBandRuns, std::uint64_t seed = 1);
// The same with random plays of known outcomes beside the random tickets.
ChanceBand chanceBand(const DrawPayouts& payouts, std::span<const TicketsAtDraw> draws,
                      std::span<const PlayOutcomes> plays, bool addOn, std::int64_t won,
                      int runs = kChanceBandRuns, std::uint64_t seed = 1);

// The band of `totals` (one a run, in any order; sorted here) about `mean`, compared with `won`:
// its 5 % and 95 % nearest-rank ends and the share of totals at least `won`.
ChanceBand bandOfTotals(std::span<std::int64_t> totals, double mean, std::int64_t won);

// "随机买同样多注：90% 的结果在 120 到 460 元之间，至少赢 380 元的占 12.3%：差别在运气之内"
// ("同样的号码遇上随机开奖：…" for the plays against random draws); the last words say whether
// the difference is more than luck. While amounts are unknown: "随机买同样多注：2 注中奖的奖金尚未
// 公布，公布后再与随机结果比较". `grouped`: money with thousands commas, as the window shows it.
std::string chanceBandText(const ChanceBand& band, bool grouped = false);

// What the band's totals are of, for programs: "random_draws" or "random_tickets".
const char* chanceBandModel(const ChanceBand& band);

}  // namespace strikeout
