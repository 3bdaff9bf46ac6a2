#include "core/prizes/chance_band.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "core/prizes/money_replay.h"
#include "core/prizes/play_chance.h"
#include "core/prizes/ticket_check.h"
#include "core/tickets/play_text.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

using testing::RealPrizes;

// Random tickets bought one by one and checked against the real draws: the slow way the band
// must agree with.
std::vector<std::int64_t> bruteForceTotals(const DrawPayouts& payouts, std::span<const Draw> draws,
                                           std::int64_t ticketsPerDraw, int runs) {
    const Game& game = payouts.game();
    std::mt19937_64 random(7);
    std::vector<int> reds(static_cast<std::size_t>(game.reds));
    std::vector<int> blues(static_cast<std::size_t>(game.blues));
    std::vector<std::int64_t> totals;
    for (int run = 0; run < runs; ++run) {
        std::int64_t total = 0;
        for (const Draw& draw : draws) {
            const DrawPayout payout = payouts.of(draw.issue);
            for (std::int64_t t = 0; t < ticketsPerDraw; ++t) {
                std::iota(reds.begin(), reds.end(), 1);
                std::iota(blues.begin(), blues.end(), 1);
                Ticket ticket;
                for (int k = 0; k < game.redsDrawn; ++k) {
                    std::swap(reds[static_cast<std::size_t>(k)],
                              reds[std::uniform_int_distribution<std::size_t>(
                                  static_cast<std::size_t>(k), reds.size() - 1)(random)]);
                    ticket.reds[static_cast<std::size_t>(k)] = reds[static_cast<std::size_t>(k)];
                }
                std::sort(ticket.reds.begin(), ticket.reds.begin() + game.redsDrawn);
                std::shuffle(blues.begin(), blues.end(), random);
                ticket.blue = std::min(blues[0], game.bluesDrawn > 1 ? blues[1] : blues[0]);
                ticket.blue2 = game.bluesDrawn > 1 ? std::max(blues[0], blues[1]) : 0;
                total += checkTicket(game, ticket, draw, payout).amount.value_or(0);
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

// Three real draws of each game with their real amounts, 40 random tickets at each: the band's
// share of totals at least as large as a few amounts, and its 5 % and 95 % ends, agree with
// 10,000 runs of buying and checking random tickets one by one; its mean is the exact one money
// computes.
void expectBandAgreesWithBruteForce(const DrawPayouts& payouts, std::span<const Draw> draws) {
    constexpr std::int64_t kTickets = 40;
    std::vector<TicketsAtDraw> bought;
    for (const Draw& draw : draws) {
        bought.push_back({draw.issue, kTickets});
    }
    const auto brute = bruteForceTotals(payouts, draws, kTickets, 10'000);
    for (const std::int64_t won : {0, 20, 60, 100, 200, 400}) {
        const ChanceBand band = chanceBand(payouts, bought, false, won);
        EXPECT_NEAR(band.atLeastWon, shareAtLeast(brute, won), 0.015) << won;
        // The band's ends cut off 5 % of the brute-force totals on each side.
        EXPECT_LE(1.0 - shareAtLeast(brute, band.low), 0.05 + 0.01) << band.low;
        EXPECT_GE(1.0 - shareAtLeast(brute, band.low + 1), 0.05 - 0.01) << band.low;
        EXPECT_LE(shareAtLeast(brute, band.high + 1), 0.05 + 0.01) << band.high;
        EXPECT_GE(shareAtLeast(brute, band.high), 0.05 - 0.01) << band.high;
    }
    // The mean: 40 random tickets at each draw, as money counts them.
    const Game& game = payouts.game();
    Ticket one;
    for (int k = 0; k < game.redsDrawn; ++k) {
        one.reds[static_cast<std::size_t>(k)] = k + 1;
    }
    one.blue = 1;
    one.blue2 = game.bluesDrawn > 1 ? 2 : 0;
    const std::vector<Ticket> forty(kTickets, one);
    const MoneyReplay replay = replayTickets(payouts, forty, draws);
    EXPECT_NEAR(chanceBand(payouts, bought, false, 0).mean, replay.expectedByChance, 1e-6);
}

class ChanceBandOnRealDraws : public RealPrizes {};

TEST_F(ChanceBandOnRealDraws, AgreesWithRandomTicketsBoughtOneByOne) {
    const auto draws = readDraws(db(), 3).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    expectBandAgreesWithBruteForce(payouts, draws);

    // 大乐透: 26086–26088, the first of them paid at the rich tier.
    const auto run = testing::realDaletouRun();
    const std::vector<Draw>& dlt = run.draws;
    const DrawPayouts dltPayouts(kDaletou, run.prizes, dlt);
    expectBandAgreesWithBruteForce(dltPayouts, std::span<const Draw>(dlt).first(3));
}

TEST_F(ChanceBandOnRealDraws, SaysWhetherATotalIsMoreThanLuck) {
    const auto draws = readDraws(db(), 100).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    std::vector<TicketsAtDraw> bought;
    for (const Draw& draw : draws) {
        bought.push_back({draw.issue, 5});
    }
    const ChanceBand usual = chanceBand(payouts, bought, false, 0);
    const ChanceBand typical = chanceBand(payouts, bought, false, (usual.low + usual.high) / 2);
    const ChanceBand lucky = chanceBand(payouts, bought, false, usual.high + 3000);
    EXPECT_EQ(typical.side(), 0);
    EXPECT_EQ(lucky.side(), 1);
    EXPECT_LT(lucky.atLeastWon, 0.05);
    EXPECT_EQ(usual.atLeastWon, 1.0);
    EXPECT_NE(chanceBandText(typical).find("差别在运气之内"), std::string::npos)
        << chanceBandText(typical);
    EXPECT_NE(chanceBandText(lucky).find("超出运气的常见范围"), std::string::npos);
    // Same inputs, same seed: the same band.
    const ChanceBand again = chanceBand(payouts, bought, false, (usual.low + usual.high) / 2);
    EXPECT_EQ(again.low, typical.low);
    EXPECT_EQ(again.high, typical.high);
    EXPECT_EQ(again.atLeastWon, typical.atLeastWon);
}

// Plays whose outcome is known whole are drawn from it: one play winning 100 元 one time in ten
// and 5 元 one time in five, and nine plays that never win.
TEST(ChanceBand, PlaysAreDrawnFromTheirOutcomes) {
    const std::map<std::string, DrawPrizes> none;
    const DrawPayouts payouts(kShuangseqiu, none, {});
    std::vector<PlayOutcomes> plays(10, PlayOutcomes{{1.0}, {0}});
    plays[0] = PlayOutcomes{{0.7, 0.2, 0.1}, {0, 5, 100}};
    const ChanceBand band = chanceBand(payouts, {}, plays, false, 100);
    EXPECT_NEAR(band.mean, 11.0, 1e-9);
    EXPECT_EQ(band.low, 0);
    EXPECT_EQ(band.high, 100);
    EXPECT_NEAR(band.atLeastWon, 0.1, 0.01);
    EXPECT_NEAR(chanceBand(payouts, {}, plays, false, 5).atLeastWon, 0.3, 0.015);
}

// Many plays of one form at one draw are held once with their number and drawn together: the
// same band as each drawn on its own, a few of them (one by one) or many (as one sample).
TEST(ChanceBand, PlaysOfOneFormAreHeldOnceWithTheirNumber) {
    const std::map<std::string, DrawPrizes> none;
    const DrawPayouts payouts(kShuangseqiu, none, {});
    const PlayOutcomes play{{0.7, 0.2, 0.1}, {0, 5, 100}};
    for (const std::int64_t count : {2, 3, 40}) {
        const std::vector<PlayOutcomes> apart(static_cast<std::size_t>(count), play);
        PlayOutcomes together = play;
        together.plays = count;
        const ChanceBand one = chanceBand(payouts, {}, apart, false, 100);
        const ChanceBand many = chanceBand(payouts, {}, std::span(&together, 1), false, 100);
        EXPECT_NEAR(many.mean, one.mean, 1e-9) << count;
        EXPECT_NEAR(many.atLeastWon, one.atLeastWon, 0.02) << count;
        // Ends of 10,000 runs: at most a prize of 5 元 or so apart.
        EXPECT_NEAR(static_cast<double>(many.low), static_cast<double>(one.low), 10) << count;
        EXPECT_NEAR(static_cast<double>(many.high), static_cast<double>(one.high), 10) << count;
    }
}

// A random play of a form: its chances add up to 1, a 单式 wins each grade at the grade's chance,
// and a 复式 or 胆拖 wins on average what its tickets win on average one by one.
TEST_F(ChanceBandOnRealDraws, ARandomPlayOfAFormWinsAsItsTicketsDoOnAverage) {
    const auto draws = readDraws(db(), 2).value();
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    const DrawPayout payout = payouts.of(draws.front().issue);
    const PrizeRule& rule = *payout.rule;
    double ticketMean = 0;
    for (int g = 1; g <= rule.grades; ++g) {
        if (g == rule.occasionalGrade && !paysOccasionalGrade(rule, payout.prizes)) {
            continue;  // 福运奖 is paid in the draws that paid it alone
        }
        ticketMean += gradeChance(kShuangseqiu, rule, g) *
                      static_cast<double>(gradeAmount(payout, g).value_or(0));
    }
    const auto meanOf = [](const PlayOutcomes& outcomes) {
        double mean = 0;
        double total = 0;
        for (std::size_t i = 0; i < outcomes.won.size(); ++i) {
            mean += outcomes.chance[i] * static_cast<double>(outcomes.won[i]);
            total += outcomes.chance[i];
        }
        EXPECT_NEAR(total, 1.0, 1e-12);
        return mean;
    };
    for (const char* line : {"01 02 03 04 05 06+07", "01 02 03 04 05 06 07 08+07 09",
                             "01 02#03 04 05 06 07 08 09+10", "(01)02 03 04 05 06 07+01 02 03"}) {
        const Play play = parsePlayLine(line).value();
        EXPECT_NEAR(meanOf(randomPlayOutcomes(play, payout, false, 3)),
                    3.0 * static_cast<double>(play.tickets()) * ticketMean, 1e-6)
            << line;
    }
}

}  // namespace
}  // namespace strikeout
