#include "core/prizes/random_draw_band.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "core/prizes/play_chance.h"
#include "core/prizes/play_check.h"
#include "core/tickets/play_text.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

using testing::RealPrizes;

std::vector<PlaysAtDraw> bought(const DrawPayouts& payouts, std::span<const Draw> draws,
                                const std::vector<PlayBought>& plays) {
    std::vector<PlaysAtDraw> at;
    for (const Draw& draw : draws) {
        at.push_back({payouts.of(draw.issue), plays});
    }
    return at;
}

// The plays checked one by one against draws made by shuffling: the slow way the band must
// agree with.
std::vector<std::int64_t> bruteForceTotals(const Game& game, std::span<const PlaysAtDraw> draws,
                                           int runs) {
    std::mt19937_64 random(11);
    std::vector<int> reds(static_cast<std::size_t>(game.reds));
    std::vector<int> blues(static_cast<std::size_t>(game.blues));
    std::vector<std::int64_t> totals;
    for (int run = 0; run < runs; ++run) {
        std::int64_t total = 0;
        for (const PlaysAtDraw& at : draws) {
            std::iota(reds.begin(), reds.end(), 1);
            std::iota(blues.begin(), blues.end(), 1);
            std::shuffle(reds.begin(), reds.end(), random);
            std::shuffle(blues.begin(), blues.end(), random);
            Draw draw;
            std::copy_n(reds.begin(), game.redsDrawn, draw.reds.begin());
            draw.blue = blues[0];
            draw.blue2 = game.bluesDrawn > 1 ? blues[1] : 0;
            for (const PlayBought& play : at.plays) {
                total += checkPlay(game, play.play, draw, at.payout).won * play.multiple;
            }
        }
        totals.push_back(total);
    }
    std::sort(totals.begin(), totals.end());
    return totals;
}

double shareAtLeast(const std::vector<std::int64_t>& sorted, std::int64_t won) {
    return static_cast<double>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), won)) /
           static_cast<double>(sorted.size());
}

std::vector<PlayBought> playsOf(const Game& game, std::initializer_list<const char*> lines) {
    std::vector<PlayBought> plays;
    int multiple = 1;
    for (const char* line : lines) {
        plays.push_back({parsePlayLine(line, game).value(), multiple});
        multiple = multiple % 3 + 1;
    }
    return plays;
}

// Plays of every form sharing many numbers, at three real draws with their real amounts: the
// band's shares of totals at least as large as a few amounts, and its ends, agree with 10,000
// runs of checking the plays one by one against shuffled draws; its mean is the exact one.
void expectBandAgreesWithBruteForce(const Game& game, std::span<const PlaysAtDraw> draws) {
    const auto brute = bruteForceTotals(game, draws, 10'000);
    for (const std::int64_t won : {0, 10, 30, 60, 100, 200, 400}) {
        const ChanceBand band = randomDrawsBand(game, draws, false, won);
        EXPECT_TRUE(band.randomDraws);
        // Two estimates of one share from 10,000 runs each: within 4.5 standard errors.
        const double share = shareAtLeast(brute, won);
        EXPECT_NEAR(band.atLeastWon, share, 4.5 * std::sqrt(2 * share * (1 - share) / 1e4) + 0.002)
            << won;
        EXPECT_LE(1.0 - shareAtLeast(brute, band.low), 0.05 + 0.01) << band.low;
        EXPECT_GE(1.0 - shareAtLeast(brute, band.low + 1), 0.05 - 0.01) << band.low;
        EXPECT_LE(shareAtLeast(brute, band.high + 1), 0.05 + 0.01) << band.high;
        EXPECT_GE(shareAtLeast(brute, band.high), 0.05 - 0.01) << band.high;
    }
    // The mean is exact: what random plays of the same forms win on average (their whole
    // outcomes, worked out apart), a prize no run may meet included.
    double mean = 0;
    for (const PlaysAtDraw& at : draws) {
        for (const PlayBought& play : at.plays) {
            const PlayOutcomes outcomes =
                randomPlayOutcomes(play.play, at.payout, false, play.multiple);
            for (std::size_t i = 0; i < outcomes.won.size(); ++i) {
                mean += outcomes.chance[i] * static_cast<double>(outcomes.won[i]);
            }
        }
    }
    EXPECT_NEAR(randomDrawsBand(game, draws, false, 0).mean, mean, 1e-6 * mean);
}

class RandomDrawsBandOnRealDraws : public RealPrizes {};

TEST_F(RandomDrawsBandOnRealDraws, AgreesWithThePlaysCheckedOneByOne) {
    const auto draws = readDraws(db(), 3).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    const auto plays =
        playsOf(kShuangseqiu, {"01 02 03 04 05 06+07", "01 02 03 04 05 07+07",
                               "01 02 03 04 05 06 07 08+07 09", "01 02#03 04 05 06 07 08 09+10",
                               "(01)02 03 04 05 06 07+01 02 03", "01 02 03 04 05 06+07"});
    expectBandAgreesWithBruteForce(kShuangseqiu, bought(payouts, draws, plays));

    // 大乐透: 26086–26088, the first of them paid at the rich tier; a back banker too.
    const auto run = testing::realDaletouRun();
    const std::vector<Draw>& dlt = run.draws;
    const DrawPayouts dltPayouts(kDaletou, run.prizes, dlt);
    const auto dltPlays =
        playsOf(kDaletou, {"01 02 03 04 05+01 02", "01 02 03 04 06+01 03",
                           "01 02 03 04 05 06 07+01 02 03", "01 02#03 04 05 06 07+03#04 05"});
    expectBandAgreesWithBruteForce(
        kDaletou, bought(dltPayouts, std::span<const Draw>(dlt).first(3), dltPlays));
}

// Copies of a ticket win together: bought twice, every random total is twice the once-bought
// one, so the band doubles, and a total doubled is as rare as the total once. As many random
// tickets would spread less.
TEST_F(RandomDrawsBandOnRealDraws, CopiesOfATicketWinTogether) {
    const auto draws = readDraws(db(), 50).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    const Play ticket = parsePlayLine("03 09 14 20 27 31+12").value();
    const auto once = bought(payouts, draws, {{ticket, 1}});
    const auto copies = bought(payouts, draws, {{ticket, 1}, {ticket, 1}});
    const auto twice = bought(payouts, draws, {{ticket, 2}});
    const ChanceBand one = randomDrawsBand(kShuangseqiu, once, false, 20);
    for (const auto& two : {copies, twice}) {
        const ChanceBand band = randomDrawsBand(kShuangseqiu, two, false, 40);
        EXPECT_EQ(band.low, 2 * one.low);
        EXPECT_EQ(band.high, 2 * one.high);
        EXPECT_EQ(band.atLeastWon, one.atLeastWon);
        EXPECT_NEAR(band.mean, 2 * one.mean, 1e-9);
    }
}

// The same plays at every draw are made ready once: the band is the one of the plays listed at
// each draw, on both games.
TEST_F(RandomDrawsBandOnRealDraws, TheSamePlaysAtEveryDrawAreHeldOnce) {
    const auto run = testing::realDaletouRun();
    struct Case {
        const Game& game;
        std::vector<Draw> draws;
        DrawPayouts payouts;
        std::vector<PlayBought> plays;
    };
    const auto ssqDraws = readDraws(db(), 40).value();
    const Case cases[] = {
        {kShuangseqiu, ssqDraws, DrawPayouts(kShuangseqiu, allPrizes(), ssqDraws),
         playsOf(kShuangseqiu, {"01 02 03 04 05 06+07", "01 02 03 04 05 06 07 08+07 09",
                                "01 02#03 04 05 06 07 08 09+10", "01 02 03 04 05 06+07"})},
        {kDaletou, run.draws, DrawPayouts(kDaletou, run.prizes, run.draws),
         playsOf(kDaletou, {"01 02 03 04 05+01 02", "01 02 03 04 05 06 07+01 02 03",
                            "01 02#03 04 05 06 07+03#04 05"})},
    };
    for (const Case& c : cases) {
        std::vector<Draw> oldestFirst(c.draws.rbegin(), c.draws.rend());
        std::vector<DrawPayout> payouts;
        for (const Draw& draw : oldestFirst) {
            payouts.push_back(c.payouts.of(draw.issue));
        }
        const std::vector<std::size_t> ends{oldestFirst.size() / 2, oldestFirst.size()};
        const std::vector<std::int64_t> won{40, 80};
        const auto listed =
            randomDrawsBands(c.game, bought(c.payouts, oldestFirst, c.plays), false, ends, won);
        const auto shared = randomDrawsBands(c.game, payouts, c.plays, false, ends, won);
        ASSERT_EQ(shared.size(), listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(shared[i].low, listed[i].low) << c.game.name;
            EXPECT_EQ(shared[i].high, listed[i].high) << c.game.name;
            EXPECT_EQ(shared[i].atLeastWon, listed[i].atLeastWon) << c.game.name;
            EXPECT_NEAR(shared[i].mean, listed[i].mean, 1e-9 * listed[i].mean) << c.game.name;
        }
    }
}

// The bands over time are the prefixes of one simulation: the last is the band of every draw.
TEST_F(RandomDrawsBandOnRealDraws, BandsOverTimeEndInTheWholeBand) {
    const auto draws = readDraws(db(), 30).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    const auto at = bought(payouts, draws, playsOf(kShuangseqiu, {"01 02 03 04 05 06 07+07 08"}));
    const std::vector<std::size_t> ends{0, 10, 20, 30};
    const std::vector<std::int64_t> won{0, 50, 100, 150};
    const auto bands = randomDrawsBands(kShuangseqiu, at, false, ends, won);
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0].high, 0);
    EXPECT_EQ(bands[0].mean, 0);
    for (std::size_t i = 1; i < bands.size(); ++i) {
        EXPECT_LE(bands[i - 1].high, bands[i].high);
        EXPECT_LT(bands[i - 1].mean, bands[i].mean);
    }
    const ChanceBand whole = randomDrawsBand(kShuangseqiu, at, false, 150);
    EXPECT_EQ(whole.low, bands[3].low);
    EXPECT_EQ(whole.high, bands[3].high);
    EXPECT_EQ(whole.atLeastWon, bands[3].atLeastWon);
    EXPECT_NEAR(whole.mean, bands[3].mean, 1e-9);
    EXPECT_NE(chanceBandText(whole).find("同样的号码遇上随机开奖"), std::string::npos);
}

// Watched, the band is told its blocks in order on the calling thread and comes out the same; a
// stop asked on the way ends it between blocks with no band at all.
TEST_F(RandomDrawsBandOnRealDraws, ReportsItsBlocksAndStopsBetweenThem) {
    const auto draws = readDraws(db(), 20).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    const auto at = bought(payouts, draws, playsOf(kShuangseqiu, {"01 02 03 04 05 06 07+07 08"}));
    const std::vector<std::size_t> ends{20};
    const std::vector<std::int64_t> won{100};
    const ChanceBand plain = randomDrawsBands(kShuangseqiu, at, false, ends, won).front();

    std::vector<long long> done;
    BandWatch watch;
    const auto caller = std::this_thread::get_id();
    watch.progress = [&](long long blocks, long long all) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(all, 40);  // 10,000 runs in blocks of 250
        done.push_back(blocks);
    };
    const auto watched =
        randomDrawsBands(kShuangseqiu, at, false, ends, won, kChanceBandRuns, 1, watch);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched.front().low, plain.low);
    EXPECT_EQ(watched.front().high, plain.high);
    EXPECT_EQ(watched.front().atLeastWon, plain.atLeastWon);
    std::vector<long long> expected(40);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(done, expected);

    CancelFlag cancel;
    watch.cancel = &cancel;
    done.clear();
    watch.progress = [&](long long blocks, long long) {
        done.push_back(blocks);
        if (blocks == 3) {
            cancel.request();
        }
    };
    EXPECT_TRUE(
        randomDrawsBands(kShuangseqiu, at, false, ends, won, kChanceBandRuns, 1, watch).empty());
    EXPECT_EQ(done.size(), 3u);
    const std::vector<PlayAtDraw> plays = {
        {parsePlayLine("01 02 03 04 05 06+07").value(), draws.front().issue, 1}};
    const std::vector<std::string> upTo = {draws.front().issue};
    EXPECT_TRUE(playsBands(payouts, plays, false, upTo, won, watch).empty());
}

}  // namespace
}  // namespace strikeout
