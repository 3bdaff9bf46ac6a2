// Replays in money against a slow, plain version of the same rules, on the real history.

#include "core/prizes/money_replay.h"

#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

using testing::RealPrizes;

// Winning tickets of each grade among all 17,721,088 against one draw (hypergeometric sums).
constexpr double kWinning[] = {1, 15, 162, 7695, 137475, 1043640, 877500};
// All 33-choose-6 red sets times 16 blues, 1,107,568 × 16; dividing a grade's count in kWinning by
// it gives one ticket's chance of that grade in a single draw.
constexpr double kAllTickets = 17721088;
// Fallback amounts by grade, indexed grade − 1; a zero, as for grades 1 and 2, means the grade has
// no fallback, so with no recorded amount it stays unknown.
constexpr std::int64_t kFixed[] = {0, 0, 3000, 200, 10, 5, 5};

// Maps red matches and a blue match to a grade from 1 to 7, with 0 for no prize; for example 4
// reds with the blue give grade 4, and 3 reds without the blue give grade 7 only when sevenPaid,
// otherwise nothing.
int slowGrade(int reds, bool blue, bool sevenPaid) {
    if (reds == 6) {
        return blue ? 1 : 2;
    }
    if (reds == 5) {
        return blue ? 3 : 4;
    }
    if (reds == 4) {
        return blue ? 4 : 5;
    }
    if (reds == 3) {
        return blue ? 5 : (sevenPaid ? 7 : 0);
    }
    return blue ? 6 : 0;
}

// Totals kept by the slow version, matched field by field against MoneyReplay; wins and
// expectedWins are indexed by grade − 1, and floatingUnknown counts draws where at least one
// counted grade had no amount.
struct SlowReplay {
    std::int64_t cost = 0;
    std::int64_t won = 0;
    std::int64_t unknown = 0;
    std::array<std::int64_t, 7> wins{};
    std::array<double, 7> expectedWins{};
    double expected = 0;
    int floatingUnknown = 0;
};

SlowReplay slowReplay(const std::vector<Ticket>& tickets, const std::vector<Draw>& draws,
                      const std::map<std::string, DrawPrizes>& prizes) {
    SlowReplay slow;
    for (const Draw& draw : draws) {
        // A draw missing from prizes leaves paid null, so grade 7 is off and only the fixed
        // amounts in kFixed can be paid.
        const auto found = prizes.find(draw.issue);
        const DrawPrizes* paid = found != prizes.end() ? &found->second : nullptr;
        // Grade 7 counts only in draws whose data records at least one grade 7 winner.
        const bool seven = paid && paid->grade(7).count.value_or(0) > 0;
        // A recorded amount wins over the fixed one; with neither, a winning ticket adds to
        // unknown instead of to won.
        auto amountOf = [&](int g) -> std::optional<std::int64_t> {
            if (paid && paid->grade(g).amount) {
                return paid->grade(g).amount;
            }
            if (kFixed[g - 1] > 0) {
                return kFixed[g - 1];
            }
            return std::nullopt;
        };
        const std::set<int> drawn(draw.reds.begin(), draw.reds.end());
        for (const Ticket& ticket : tickets) {
            // Two per ticket per draw, whether it wins or not.
            slow.cost += 2;
            int reds = 0;
            for (int red : ticket.reds) {
                reds += drawn.count(red) ? 1 : 0;
            }
            const int g = slowGrade(reds, ticket.blue == draw.blue, seven);
            if (g == 0) {
                continue;
            }
            ++slow.wins[static_cast<std::size_t>(g - 1)];
            if (auto amount = amountOf(g)) {
                slow.won += *amount;
            } else {
                ++slow.unknown;
            }
        }
        bool unknownHere = false;
        for (int g = 1; g <= 7; ++g) {
            if (g == 7 && !seven) {
                continue;
            }
            // Expected wins scale the grade's share of all tickets by the number bought; for 40
            // tickets and grade 6, 40 × 877500 / 17721088 is about 1.98.
            const double wins = static_cast<double>(tickets.size()) * kWinning[g - 1] / kAllTickets;
            slow.expectedWins[static_cast<std::size_t>(g - 1)] += wins;
            if (auto amount = amountOf(g)) {
                slow.expected += wins * static_cast<double>(*amount);
            } else {
                // A grade with no amount adds nothing to expected but marks the draw, so it is
                // counted once however many grades are unknown in it.
                unknownHere = true;
            }
        }
        slow.floatingUnknown += unknownHere ? 1 : 0;
    }
    return slow;
}

TEST_F(RealPrizes, AReplayOverTheWholeHistoryAgreesWithTheSlowVersion) {
    // Passing nullopt reads every stored draw.
    const std::vector<Draw> draws = readDraws(db(), std::nullopt).value();
    std::vector<Ticket> tickets;
    // Tickets that hit: the numbers of 2013001 (grade 1 with a bonus there), of 2004001 (grade 1
    // that nobody won: amount unknown) and of 2026014 (many 3 + 0 matches in 2026); and random
    // ones.
    for (const char* issue : {"2013001", "2004001", "2026014"}) {
        const Draw draw = drawOf(issue);
        tickets.push_back({draw.reds, draw.blue});
    }
    // A fixed seed makes the random tickets, and so every figure below, the same on each run.
    std::mt19937 random(20260214);
    while (tickets.size() < 40) {
        std::set<int> reds;
        while (reds.size() < 6) {
            // Values run from 1 to 33; the set drops repeats and keeps them sorted, so the copy
            // below yields six different reds in ascending order.
            reds.insert(static_cast<int>(random() % 33) + 1);
        }
        Ticket ticket;
        std::copy(reds.begin(), reds.end(), ticket.reds.begin());
        ticket.blue = static_cast<int>(random() % 16) + 1;
        tickets.push_back(ticket);
    }

    const MoneyReplay replay = replayTickets(tickets, draws, allPrizes());
    const SlowReplay slow = slowReplay(tickets, draws, allPrizes());
    // The bundled history holds 3493 draws.
    EXPECT_EQ(replay.draws, 3493);
    EXPECT_EQ(replay.tickets, 40);
    EXPECT_EQ(replay.cost, slow.cost);
    EXPECT_EQ(replay.won, slow.won);
    EXPECT_EQ(replay.unknownAmounts, slow.unknown);
    EXPECT_GE(replay.unknownAmounts, 1) << "2004001's own numbers won a grade 1 of unknown amount";
    EXPECT_GE(replay.won, 5250000) << "2013001's own numbers won its grade 1";
    EXPECT_EQ(replay.wins, slow.wins);
    EXPECT_GT(replay.wins[6], 0) << "3 reds alone won in the draws that paid it";
    for (std::size_t g = 0; g < 7; ++g) {
        // Relative tolerances, because the two versions may add the same doubles in a different
        // order.
        EXPECT_NEAR(replay.expectedWins[g], slow.expectedWins[g], 1e-9 * slow.expectedWins[g]);
    }
    EXPECT_NEAR(replay.expectedByChance, slow.expected, 1e-9 * slow.expected);
    EXPECT_EQ(replay.drawsFloatingUnknown, slow.floatingUnknown);
    // 2003001–2003089 have no prize data; 2026014–2026075 paid grade 7.
    EXPECT_EQ(replay.drawsWithoutPrizes, 89);
    EXPECT_EQ(replay.drawsPayingOccasional, 62);
    // Draw by draw, oldest first, the parts add up to the whole.
    ASSERT_EQ(replay.perDraw.size(), draws.size());
    EXPECT_EQ(replay.perDraw.front().issue, "2003001");
    EXPECT_EQ(replay.perDraw.back().issue, "2026096");
    std::int64_t won = 0;
    double expected = 0;
    for (const DrawMoney& money : replay.perDraw) {
        // Each draw costs 40 tickets × 2 = 80.
        EXPECT_EQ(money.cost, 80);
        won += money.won;
        expected += money.expectedByChance;
    }
    EXPECT_EQ(won, replay.won);
    EXPECT_NEAR(expected, replay.expectedByChance, 1e-9 * expected);
}

TEST_F(RealPrizes, OneTicketOverOneDrawWorkedByHand) {
    // 2013001 paid 5250000 (bonus included), 71485, 3000, 200, 10 and 5; a ticket with five of
    // its reds and its blue wins grade 3.
    const Draw draw = drawOf("2013001");
    const Ticket ticket = ticketMatching(draw, 5, true);
    const MoneyReplay replay =
        replayTickets(std::vector<Ticket>{ticket}, std::vector<Draw>{draw}, allPrizes());
    // One ticket over one draw costs 2.
    EXPECT_EQ(replay.cost, 2);
    // Grade 3 pays the fixed 3000, which 2013001 also recorded.
    EXPECT_EQ(replay.won, 3000);
    EXPECT_EQ(replay.wins, (std::array<std::int64_t, 7>{0, 0, 1, 0, 0, 0, 0}));
    // Each grade's winning count times its amount, divided by all tickets; grade 7 is absent
    // because 2013001 paid none. The sum is 14,940,225 / 17,721,088, about 0.8431, shown as 0.84
    // in the verdict; 3000 / 2 is the 150000.00% return.
    const double expected =
        (5250000.0 + 15 * 71485.0 + 162 * 3000.0 + 7695 * 200.0 + 137475 * 10.0 + 1043640 * 5.0) /
        17721088.0;
    EXPECT_NEAR(replay.expectedByChance, expected, 1e-12);
    EXPECT_EQ(replay.expectedWins[6], 0) << "2013001 paid no grade 7";
    EXPECT_EQ(moneyVerdict(replay),
              "花费 2 元，中奖 3000 元（返还 150000.00%）；随机买同样多注平均中奖 0.84 元");

    // In a draw without prize data the floating grades count nothing by chance, and a ticket
    // that wins one has an unknown amount.
    const Draw old = drawOf("2003050");
    const MoneyReplay unknown = replayTickets(std::vector<Ticket>{{old.reds, old.blue}},
                                              std::vector<Draw>{old}, allPrizes());
    // This ticket is the draw's own numbers, a grade 1 with no amount, so nothing is added to won.
    EXPECT_EQ(unknown.won, 0);
    EXPECT_EQ(unknown.unknownAmounts, 1);
    EXPECT_EQ(unknown.drawsFloatingUnknown, 1);
    EXPECT_EQ(unknown.drawsWithoutPrizes, 1);
    // The 0.49 comes from the fixed grades 3 to 6 alone: (162 × 3000 + 7695 × 200 + 137475 × 10 +
    // 1043640 × 5) / 17721088, about 0.486.
    EXPECT_EQ(moneyVerdict(unknown),
              "花费 2 元，中奖 0 元（返还 0.00%）；随机买同样多注平均中奖 0.49 元；另有 1 "
              "注中奖金额不明");

    // With no tickets no draw is counted, and a zero cost shows the return as a dash instead of a
    // percentage.
    const MoneyReplay none = replayTickets({}, std::vector<Draw>{draw}, allPrizes());
    EXPECT_EQ(none.draws, 0);
    EXPECT_EQ(moneyVerdict(none), "花费 0 元，中奖 0 元（返还 —）；随机买同样多注平均中奖 0.00 元");
    // The window writes money with thousands commas.
    MoneyReplay large;
    large.cost = 34185280;
    large.won = 1234567;
    large.expectedByChance = 2345678.5;
    // The second argument turns on thousands commas; the return is 1234567 / 34185280, about
    // 3.61%.
    EXPECT_EQ(moneyVerdict(large, true),
              "花费 34,185,280 元，中奖 1,234,567 元（返还 3.61%）；随机买同样多注平均中奖 "
              "2,345,678.50 元");
}

}  // namespace
}  // namespace strikeout
