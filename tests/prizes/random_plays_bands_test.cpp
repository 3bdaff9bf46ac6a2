#include "core/prizes/random_plays_bands.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "core/prizes/play_chance.h"
#include "core/tickets/play_text.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

using testing::RealPrizes;

class RandomPlaysBands : public RealPrizes {};

// The bands of random plays over time agree with the band of each prefix worked out alone (the
// same model by another simulation): the same exact mean, and the share of random totals at least
// as large as a few amounts within the runs' error. A 复式 is a random play of its form, a ticket
// bought as a one-ticket 复式 is a random ticket.
TEST_F(RandomPlaysBands, AgreeWithEachPrefixAlone) {
    const auto draws = readDraws(db(), 20).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    std::vector<PlayAtDraw> plays;
    for (const Draw& draw : draws) {
        Play oneTicket = parsePlayLine("01 02 03 04 05 06+07").value();
        oneTicket.form = PlayForm::Multiple;
        plays.push_back({oneTicket, draw.issue, 2});
        plays.push_back({parsePlayLine("01 02 03 04 05 06 07 08+07 09").value(), draw.issue, 1});
        plays.push_back({parsePlayLine("03 09 14 20 27 31+12").value(), draw.issue, 1});
    }
    std::vector<std::string> issues;
    for (const Draw& draw : draws) {
        issues.insert(issues.begin(), draw.issue);  // oldest first
    }
    const std::vector<PlaysAtDraw> grouped = playsByDraw(payouts, plays);
    const std::vector<std::size_t> ends = {5, 20};
    for (const std::int64_t won : {0, 20, 60, 150}) {
        const std::vector<std::int64_t> wonAt = {won, won};
        const auto bands = randomPlaysBands(grouped, false, ends, wonAt);
        ASSERT_EQ(bands.size(), 2u);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            std::vector<PlayAtDraw> before;
            for (const PlayAtDraw& play : plays) {
                if (play.issue <= issues[ends[i] - 1]) {
                    before.push_back(play);
                }
            }
            const ChanceBand alone = randomPlaysBand(payouts, before, false, won);
            EXPECT_FALSE(bands[i].randomDraws);
            EXPECT_NEAR(bands[i].mean, alone.mean, 1e-9 * alone.mean);
            const double share = alone.atLeastWon;
            EXPECT_NEAR(bands[i].atLeastWon, share,
                        4.5 * std::sqrt(2 * share * (1 - share) / 1e4) + 0.002)
                << won << " up to " << ends[i];
        }
    }
}

// A wheel's worth of tickets at each of 100 draws is too much to judge against random draws:
// the band of random plays takes its place, moves the progress on and heeds a stop at once.
TEST_F(RandomPlaysBands, ManyPlaysStopWithinASecond) {
    const auto draws = readDraws(db(), 100).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    std::vector<PlayAtDraw> plays;
    std::vector<std::string> upTo;
    std::vector<std::int64_t> wonAt;
    std::vector<NumberSet> redSets;
    forEachSubset(NumberSet{0xFFFF} << 1, 6, [&](NumberSet reds) { redSets.push_back(reds); });
    redSets.resize(4000);
    for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
        for (const NumberSet reds : redSets) {
            Play play = parsePlayLine("01 02 03 04 05 06+07").value();
            play.front.drags = reds;
            plays.push_back({play, draw->issue, 1});
        }
        upTo.push_back(draw->issue);
        wonAt.push_back(0);
    }
    CancelFlag cancel;
    BandWatch watch;
    watch.cancel = &cancel;
    std::chrono::steady_clock::time_point asked;
    long long reports = 0;
    watch.progress = [&](long long done, long long all) {
        EXPECT_LE(done, all);
        if (reports++ == 0) {
            asked = std::chrono::steady_clock::now();
            cancel.request();
        }
    };
    const auto bands = playsBands(payouts, plays, false, upTo, wonAt, watch);
    const auto after = std::chrono::steady_clock::now() - asked;
    EXPECT_TRUE(bands.empty());
    EXPECT_EQ(reports, 1);
    EXPECT_LT(after, std::chrono::seconds(2));

    watch.cancel = nullptr;
    long long last = 0;
    watch.progress = [&](long long done, long long all) {
        EXPECT_GT(done, last);
        last = done;
        EXPECT_LE(done, all);
    };
    const auto whole = playsBands(payouts, plays, false, upTo, wonAt, watch);
    ASSERT_EQ(whole.size(), 100u);
    EXPECT_FALSE(whole.back().randomDraws);
    EXPECT_GT(whole.back().mean, whole.front().mean);
    EXPECT_GT(last, 0);
}

}  // namespace
}  // namespace strikeout
