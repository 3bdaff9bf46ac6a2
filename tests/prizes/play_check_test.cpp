// Plays (复式, 胆拖) judged as the single tickets they stand for: counted against listing every
// ticket on small plays of both games, against C(·) on a large one, and worked by hand on real
// draws with their real amounts; replayed in money as their tickets are.

#include "core/prizes/play_check.h"

#include <random>

#include <gtest/gtest.h>

#include "core/prizes/draw_payouts.h"
#include "core/prizes/money_replay.h"
#include "core/prizes/plays_checked.h"
#include "core/tickets/play_text.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

using testing::RealPrizes;

// What the play's tickets win, each checked alone: wins by grade, money and unknown amounts.
struct Listed {
    std::array<std::int64_t, kMostPrizeGrades> wins{};
    std::int64_t won = 0;
    std::int64_t unknown = 0;
};
Listed listed(const Game& game, const Play& play, const Draw& draw, const DrawPayout& payout,
              bool addOn) {
    Listed result;
    for (const Ticket& ticket : ticketsOf(play)) {
        const TicketCheck check = checkTicket(game, ticket, draw, payout, addOn);
        if (check.grade == 0) {
            continue;
        }
        ++result.wins[static_cast<std::size_t>(check.grade - 1)];
        if (check.amount && (!addOn || check.addOn)) {
            result.won += *check.amount + check.addOn.value_or(0);
        } else {
            ++result.unknown;
        }
    }
    return result;
}

// A small play of the game near the draw: most of its numbers drawn ones, so that every grade
// is won somewhere; bankers on the front (and on 大乐透's back) now and then.
Play playNear(const Game& game, const Draw& draw, std::mt19937& random) {
    const auto side = [&random](int drawn, std::vector<int> hits, bool bank, int extra) {
        std::vector<int> pool = hits;
        for (int n = 1; static_cast<int>(pool.size()) < 2 * drawn + 2; ++n) {
            if (std::find(hits.begin(), hits.end(), n) == hits.end()) {
                pool.push_back(n);
            }
        }
        std::shuffle(pool.begin(), pool.end(), random);
        PlaySide result;
        result.drawn = drawn;
        const int bankers = bank ? 1 + static_cast<int>(random() % (drawn - 1)) : 0;
        const int all = drawn + (bank ? 1 : 0) + extra;
        for (int i = 0; i < all; ++i) {
            (i < bankers ? result.bankers : result.drags) |=
                bitOf(pool[static_cast<std::size_t>(i)]);
        }
        return result;
    };
    std::vector<int> reds(draw.reds.begin(), draw.reds.begin() + game.redsDrawn);
    std::vector<int> blues{draw.blue};
    if (game.bluesDrawn > 1) {
        blues.push_back(draw.blue2);
    }
    Play play;
    play.game = &game;
    const bool frontBankers = random() % 2 == 0;
    const bool backBankers = game.bluesDrawn > 1 && random() % 3 == 0;
    play.front = side(game.redsDrawn, reds, frontBankers, static_cast<int>(random() % 3));
    play.back = side(game.bluesDrawn, blues, backBankers, static_cast<int>(random() % 3));
    play.form = frontBankers || backBankers ? PlayForm::Banker
                : play.tickets() > 1        ? PlayForm::Multiple
                                            : PlayForm::Single;
    return play;
}

void expectAsListed(const Game& game, const Play& play, const Draw& draw, const DrawPayout& payout,
                    bool addOn) {
    const PlayCheck check = checkPlay(game, play, draw, payout, addOn);
    const Listed one = listed(game, play, draw, payout, addOn);
    const std::string what = draw.issue + " " + playLine(play) + (addOn ? " 追加" : "");
    EXPECT_EQ(check.tickets, static_cast<std::int64_t>(ticketsOf(play).size())) << what;
    EXPECT_EQ(check.wins, one.wins) << what;
    EXPECT_EQ(check.won, one.won) << what;
    EXPECT_EQ(check.unknownAmounts, one.unknown) << what;
    if (play.form == PlayForm::Single) {
        ASSERT_TRUE(check.single) << what;
        EXPECT_EQ(check.single->grade,
                  checkTicket(game, ticketOf(play), draw, payout, addOn).grade);
    }
}

TEST_F(RealPrizes, EveryPlayWinsWhatItsTicketsWinCheckedOneByOne) {
    std::mt19937 random(35);
    // 2026014 paid grade 7; 2003050 has no prize data; the others each their own amounts.
    for (const char* issue : {"2026050", "2026014", "2026076", "2025001", "2003050"}) {
        const Draw draw = drawOf(issue);
        const DrawPayout payout{&kShuangseqiu.prizeRules.front(), prizesOf(issue), std::nullopt};
        for (int i = 0; i < 60; ++i) {
            expectAsListed(kShuangseqiu, playNear(kShuangseqiu, draw, random), draw, payout, false);
        }
    }
}

TEST(DaletouPlays, EveryPlayWinsWhatItsTicketsWinCheckedOneByOne) {
    std::mt19937 random(35);
    const std::vector<Draw> history = testing::daletouHistory();
    // 26013 under the nine-grade rule, 26087 in the rich tier, 26089 with its 追加 amounts.
    for (const testing::RealDaletouDraw& real : testing::realDaletouDraws()) {
        if (real.issue != "26013" && real.issue != "26087" && real.issue != "26089") {
            continue;
        }
        const Draw& draw = *std::find_if(history.begin(), history.end(),
                                         [&real](const Draw& d) { return d.issue == real.issue; });
        const DrawPayout payout{prizeRuleAt(kDaletou, real.issue), &real.prizes, real.poolBefore};
        for (int i = 0; i < 60; ++i) {
            const Play play = playNear(kDaletou, draw, random);
            expectAsListed(kDaletou, play, draw, payout, i % 2 == 0);
        }
    }
}

TEST_F(RealPrizes, PlaysOnARealDrawWorkedByHand) {
    // 2026050: 06 09 25 27 28 30 + 03; 一等奖 7,220,345 元, 二等奖 408,339 元.
    struct Case {
        std::string line;
        std::int64_t tickets;
        std::array<std::int64_t, kMostPrizeGrades> wins;
        std::int64_t won;
    } cases[] = {
        // The six reds and a seventh: the six (6+1), and six of five reds and the blue (5+1).
        {"06 09 25 27 28 30 33+03", 7, {1, 0, 6}, 7220345 + 6 * 3000},
        // Bankers 06 09 drawn, four of five drags drawn, picking four: one ticket of six reds
        // and C(4,3)·C(1,1) = 4 of five; with 03 (drawn) or 04.
        {"(06 09)25 27 28 30 33+03 04", 10, {1, 1, 4, 4}, 7220345 + 408339 + 4 * 3000 + 4 * 200},
        // 01..20 hold two drawn reds (06 09): tickets of 0, 1, 2 of them C(18,6) + 2·C(18,5) +
        // C(18,4) = 38,760, each with the blue 03 once: 六等奖.
        {"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20+01 02 03 04 05 06 07 08 09 "
         "10 11 12 13 14 15 16",
         38760 * 16,
         {0, 0, 0, 0, 0, 38760},
         38760 * 5},
        // Bankers 06 09 25 27 28, drags all drawn-free but 30: 30 + 03 once, 30 + 04 once,
        // and the 5 others each with 03 (5+1) and 04 (5+0).
        {"06 09 25 27 28#30 01 02 03 04 05+03 04",
         12,
         {1, 1, 5, 5},
         7220345 + 408339 + 5 * 3000 + 5 * 200},
    };
    const Draw draw = drawOf("2026050");
    std::vector<Play> plays;
    for (const Case& c : cases) {
        const Play play = parsePlayLine(c.line).value();
        plays.push_back(play);
        const PlayCheck check =
            checkPlay(kShuangseqiu, play, draw,
                      {&kShuangseqiu.prizeRules.front(), prizesOf("2026050"), std::nullopt});
        EXPECT_EQ(check.tickets, c.tickets) << c.line;
        EXPECT_EQ(check.wins, c.wins) << c.line;
        EXPECT_EQ(check.won, c.won) << c.line;
        EXPECT_EQ(check.unknownAmounts, 0) << c.line;
    }
    const auto checked = checkPlaysAt(db(), "2026050", plays);
    ASSERT_TRUE(checked && *checked);
    EXPECT_EQ(
        playCheckLine(plays[0], (*checked)->checks[0]),
        "06 09 25 27 28 30 33+03  复式 7 注，红球中 6 个，蓝球中：一等奖 1 注，三等奖 6 注，共 "
        "7238345 元");
    EXPECT_EQ(ticketsCheckedSummary("2026050", (*checked)->tickets, **checked),
              "第 2026050 期：620189 注，花费 1240378 元，中奖 22718313 元");
}

TEST(DaletouPlays, ABankerPlayOnARealDrawWorkedByHand) {
    // 26089: 03 07 12 14 26 + 05 11, the pool before it under 800,000,000 元. Front bankers 03
    // 07 drawn, three of the four drags drawn, picking three: one ticket of five fronts and
    // C(3,2)·C(1,1) = 3 of four. Back banker 05 drawn, with 11 (drawn) or 12.
    const Play play = parsePlayLine("03 07#12 14 26 30+05#11 12", kDaletou).value();
    const testing::RealDaletouDraw real = [] {
        for (const auto& draw : testing::realDaletouDraws()) {
            if (draw.issue == "26089") {
                return draw;
            }
        }
        throw std::runtime_error("26089");
    }();
    const std::vector<Draw> history = testing::daletouHistory();
    const Draw& draw = *std::find_if(history.begin(), history.end(),
                                     [](const Draw& d) { return d.issue == "26089"; });
    const DrawPayout payout{prizeRuleAt(kDaletou, "26089"), &real.prizes, real.poolBefore};
    const std::array<std::int64_t, kMostPrizeGrades> wins{1, 1, 3, 3};
    for (const bool addOn : {false, true}) {
        const PlayCheck check = checkPlay(kDaletou, play, draw, payout, addOn);
        EXPECT_EQ(check.tickets, 8);
        EXPECT_EQ(check.wins, wins);
        EXPECT_EQ(play.cost(addOn), addOn ? 24 : 16);
        // 9,058,951 + 97,508 + 3·5,000 + 3·300; 追加 7,247,161 + 78,006.
        EXPECT_EQ(check.won, 9172359 + (addOn ? 7247161 + 78006 : 0));
        EXPECT_EQ(check.addOnWon, addOn ? 7247161 + 78006 : 0);
    }
    EXPECT_EQ(
        playCheckLine(play, checkPlay(kDaletou, play, draw, payout, true)),
        "03 07#12 14 26 30+05#11 12  胆拖 8 注，前区中 5 个，后区中 2 个：一等奖 1 注，二等奖 1 "
        "注，三等奖 3 注，四等奖 3 注，共 16497526 元（其中追加 7325167 元）");
}

TEST_F(RealPrizes, AReplayOfPlaysIsTheReplayOfTheirTicketsListed) {
    const std::vector<Draw> draws = readDraws(db(), 301).value();
    const std::span<const Draw> replayed(draws.data(), 300);
    const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
    std::mt19937 random(35);
    std::vector<Play> plays;
    std::vector<Ticket> tickets;
    for (int i = 0; i < 40; ++i) {
        plays.push_back(playNear(kShuangseqiu, draws[random() % 300], random));
        const auto listed = ticketsOf(plays.back());
        tickets.insert(tickets.end(), listed.begin(), listed.end());
    }
    const MoneyReplay byPlays = replayPlays(payouts, plays, replayed);
    const MoneyReplay byTickets = replayTickets(payouts, tickets, replayed);
    EXPECT_EQ(byPlays.tickets, static_cast<std::int64_t>(tickets.size()));
    EXPECT_EQ(byPlays.cost, byTickets.cost);
    EXPECT_EQ(byPlays.won, byTickets.won);
    EXPECT_EQ(byPlays.unknownAmounts, byTickets.unknownAmounts);
    EXPECT_EQ(byPlays.wins, byTickets.wins);
    EXPECT_GT(byPlays.wins[0] + byPlays.wins[1] + byPlays.wins[2], 0);
    EXPECT_EQ(byPlays.expectedByChance, byTickets.expectedByChance);
}

}  // namespace
}  // namespace strikeout
