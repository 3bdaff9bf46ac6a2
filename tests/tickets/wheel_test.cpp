// Wheels: the proof catches every missing ticket, agrees with a plain count, and the search and
// the constructions reach the known sizes.

#include "core/tickets/wheel.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "core/tickets/covering_bounds.h"
#include "core/tickets/known_designs.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/ticket_plan.h"

namespace strikeout {
namespace {

std::vector<int> numbersUpTo(int v) {
    std::vector<int> numbers;
    for (int n = 1; n <= v; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

std::vector<RedFilter> filters(std::initializer_list<std::string_view> texts) {
    std::vector<RedFilter> parsed;
    for (std::string_view text : texts) {
        parsed.push_back(*parseRedFilter(text));
    }
    return parsed;
}

std::vector<NumberSet> redSets(const Wheel& wheel) {
    std::vector<NumberSet> sets;
    for (const auto& ticket : wheel.tickets) {
        sets.push_back(setOf(std::vector<int>(ticket.begin(), ticket.end())));
    }
    return sets;
}

Wheel built(const WheelRequest& request) {
    auto wheel = buildWheel(request);
    EXPECT_TRUE(wheel.ok()) << (wheel.ok() ? "" : wheel.error());
    return wheel.ok() ? *wheel : Wheel{};
}

WheelRequest request(std::vector<int> numbers, Guarantee guarantee,
                     std::vector<RedFilter> kept = {}) {
    WheelRequest r;
    r.numbers = std::move(numbers);
    r.guarantee = guarantee;
    r.filters = std::move(kept);
    r.seconds = 1;
    return r;
}

// Every kind of guarantee: a covering, lotto designs, and wheels under filters. The wheels come
// back without a spare ticket, so the proof must fail whichever ticket is taken away.
TEST(Wheel, TheProofFailsWithAnyOneTicketRemoved) {
    const WheelRequest requests[] = {
        request(numbersUpTo(8), {5, 5}),
        request(numbersUpTo(12), {5, 5}),
        request(numbersUpTo(10), {6, 5}),
        request({1, 4, 7, 12, 15, 19, 22, 28, 30}, {4, 3}),
        request(numbersUpTo(9), {6, 4}),
        request(numbersUpTo(13), {6, 5}, filters({"和值=40-60"})),
        request(numbersUpTo(12), {4, 3}, filters({"奇数个数=2-4", "连号个数=0-2"})),
    };
    for (const WheelRequest& r : requests) {
        const Wheel wheel = built(r);
        const std::string name = guaranteeName(r.guarantee) + " of " +
                                 std::to_string(r.numbers.size()) +
                                 (r.filters.empty() ? "" : " under filters");
        ASSERT_TRUE(wheel.check.holds) << name;
        ASSERT_GT(wheel.check.cases, 0) << name;
        const std::vector<NumberSet> tickets = redSets(wheel);
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            std::vector<NumberSet> fewer = tickets;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            const WheelCheck check = checkWheel(wheel.task, fewer);
            EXPECT_FALSE(check.holds) << name << " without ticket " << i;
            EXPECT_GT(check.missed, 0) << name;
            EXPECT_EQ(check.firstMissed.size(), static_cast<std::size_t>(r.guarantee.m)) << name;
        }
    }
}

// Every guarantee m:t on every pool of 6 to 12 numbers, and a seeded sample of larger pools.
// Each wheel passes the proof again from its tickets alone and has no spare ticket; where the
// pool holds no more than m - t numbers beside six, every ticket holds every case and the wheel
// is one ticket.
TEST(Wheel, EveryGuaranteeOnSmallPoolsAndASampleOfLargerOnes) {
    struct Case {
        std::vector<int> numbers;
        Guarantee guarantee;
    };
    std::vector<Case> cases;
    for (int v = 6; v <= 12; ++v) {
        for (int m = 1; m <= 6; ++m) {
            for (int t = 1; t <= m; ++t) {
                cases.push_back({numbersUpTo(v), {m, t}});
            }
        }
    }
    std::mt19937 random(33);
    for (std::size_t small = cases.size(); cases.size() < small + 12;) {
        std::vector<int> reds = numbersUpTo(33);
        std::shuffle(reds.begin(), reds.end(), random);
        reds.resize(13 + random() % 21);  // 13..33 numbers
        const int m = 1 + static_cast<int>(random() % 6);
        const int t = 1 + static_cast<int>(random() % static_cast<unsigned>(m));
        if (binomial(static_cast<int>(reds.size()), t) > 2000) {
            continue;  // a guarantee whose wheel runs to thousands of tickets
        }
        cases.push_back({reds, {m, t}});
    }
    for (const Case& c : cases) {
        const int v = static_cast<int>(c.numbers.size());
        const Guarantee g = c.guarantee;
        SCOPED_TRACE(guaranteeName(g) + " of " + std::to_string(v));
        WheelRequest r = request(c.numbers, g);
        r.seconds = 0.2;
        const auto wheel = buildWheel(r);
        ASSERT_TRUE(wheel.ok()) << wheel.error();
        const std::vector<NumberSet> tickets = redSets(*wheel);
        const WheelCheck check = checkWheel(wheel->task, tickets);
        EXPECT_TRUE(check.holds) << checkText(check);
        EXPECT_EQ(check.cases, binomial(v, g.m));
        if (v - 6 <= g.m - g.t) {
            EXPECT_EQ(tickets.size(), 1U);
            continue;
        }
        if (g.isCovering()) {
            EXPECT_GE(static_cast<std::int64_t>(tickets.size()), schonheimBound(v, 6, g.t));
        }
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            std::vector<NumberSet> fewer = tickets;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            ASSERT_FALSE(checkWheel(wheel->task, fewer).holds) << "ticket " << i << " is spare";
        }
    }
}

// The proof against a plain count: for each m-subset of the pool, is it in the reds of a draw the
// filters keep (looked for among its extensions by the other reds), and does some ticket hold t
// of it. Random ticket sets, so both holding and failing wheels are compared.
TEST(Wheel, TheProofAgreesWithAPlainCount) {
    std::mt19937 random(11);
    const std::vector<int> pool = {2, 3, 8, 9, 15, 16, 20, 27, 31};
    const Guarantee guarantees[] = {{6, 5}, {5, 4}, {4, 4}, {3, 3}, {6, 3}, {3, 2}};
    const std::vector<RedFilter> filterSets[] = {{}, filters({"和值=70-110", "二区=1-2"})};
    for (const Guarantee g : guarantees) {
        for (const auto& kept : filterSets) {
            const WheelTask task{pool, g, kept};
            std::vector<NumberSet> cases;
            forEachSubset(setOf(pool), g.m, [&](NumberSet subset) {
                bool inKeptDraw = false;
                forEachSubset(((NumberSet{1} << 34) - 2) & ~subset, 6 - g.m, [&](NumberSet more) {
                    inKeptDraw = inKeptDraw || keptByAll(kept, sixOf(subset | more));
                });
                if (inKeptDraw) {
                    cases.push_back(subset);
                }
            });
            for (int trial = 0; trial < 3; ++trial) {
                std::vector<NumberSet> tickets;
                forEachSubset(setOf(pool), 6, [&](NumberSet six) {
                    if (random() % 3 == 0 && keptByAll(kept, sixOf(six))) {
                        tickets.push_back(six);
                    }
                });
                const auto missed = std::count_if(cases.begin(), cases.end(), [&](NumberSet c) {
                    return std::none_of(tickets.begin(), tickets.end(),
                                        [&](NumberSet t) { return countOf(t & c) >= g.t; });
                });
                const WheelCheck check = checkWheel(task, tickets);
                EXPECT_EQ(check.cases, static_cast<std::int64_t>(cases.size()))
                    << guaranteeName(g) << " trial " << trial;
                EXPECT_EQ(check.missed, missed) << guaranteeName(g) << " trial " << trial;
                EXPECT_EQ(check.holds, missed == 0);
            }
        }
    }
}

TEST(Wheel, RefusesTicketsThatAreNoTicketsOfTheTask) {
    const WheelTask task{numbersUpTo(8), {5, 5}, filters({"和值=21-30"})};
    const NumberSet fine = setOf({1, 2, 3, 4, 5, 6});
    using Tickets = std::vector<NumberSet>;
    EXPECT_EQ(checkWheel(task, Tickets{fine, setOf({1, 2, 3, 4, 5})}).problem,
              "第 2 注不是 6 个红球");
    EXPECT_EQ(checkWheel(task, Tickets{setOf({1, 2, 3, 4, 5, 9})}).problem,
              "第 1 注有不在所选号码中的红球");
    EXPECT_EQ(checkWheel(task, Tickets{fine, setOf({3, 4, 5, 6, 7, 8})}).problem,
              "第 2 注不符合缩水条件");
}

// A wheel with bankers: each ticket holds them and fills its other places from the pool (the
// drags); the guarantee speaks of the drags. Each wheel is counted again here case by case, from
// its tickets alone, and the proof agrees with that count on random ticket sets too.
TEST(Wheel, BankersStandOnEveryTicketAndTheGuaranteeHoldsOverTheDrags) {
    struct Case {
        const Game* game;
        std::vector<int> bankers;
        std::vector<int> drags;
        Guarantee guarantee;
        std::vector<RedFilter> kept;
    } cases[] = {
        {&kShuangseqiu, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {4, 3}, {}},
        {&kShuangseqiu, {1, 2}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {3, 3}, {}},
        {&kShuangseqiu, {33}, {1, 5, 9, 13, 17, 21, 25, 29}, {5, 4}, {}},
        {&kShuangseqiu, {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 12}, {1, 1}, {}},
        {&kShuangseqiu, {1, 2}, numbersUpTo(14), {4, 3}, filters({"和值=30-60"})},
        {&kDaletou, {1}, {2, 3, 4, 5, 6, 7, 8, 9}, {3, 3}, {}},
        {&kDaletou, {1, 2, 3}, {4, 5, 6, 7, 8, 9, 10, 11, 12}, {2, 2}, {}},
    };
    cases[4].drags.erase(cases[4].drags.begin(), cases[4].drags.begin() + 2);  // 3..14
    for (const Case& c : cases) {
        WheelRequest r = request(c.drags, c.guarantee, c.kept);
        r.game = c.game;
        r.bankers = c.bankers;
        r.seconds = 0.2;
        const std::string name = guaranteeName(c.guarantee) + " with " +
                                 std::to_string(c.bankers.size()) + " bankers of " +
                                 std::string(c.game->name);
        const Wheel wheel = built(r);
        ASSERT_TRUE(wheel.check.holds) << name;
        const NumberSet bankers = setOf(c.bankers);
        const NumberSet drags = setOf(c.drags);
        std::vector<NumberSet> tickets = redSets(wheel);
        for (NumberSet& ticket : tickets) {
            ticket &= ~bitOf(0);  // a game of five leaves the sixth place 0
        }
        for (NumberSet ticket : tickets) {
            EXPECT_EQ(countOf(ticket), c.game->redsDrawn) << name;
            EXPECT_EQ(ticket & bankers, bankers) << name;
            EXPECT_EQ(ticket & ~bankers & ~drags, 0U) << name;
            EXPECT_TRUE(keptByAll(c.kept, sixOf(ticket), *c.game)) << name;
        }
        // As tickets to buy: each red set the whole ticket, bankers and all.
        const TicketPlan plan = wheelPlan(wheel, {1, 2});
        ASSERT_EQ(plan.redSets.size(), tickets.size()) << name;
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            EXPECT_EQ(plan.redSets[i], tickets[i]) << name;
        }
        if (!c.kept.empty()) {
            continue;  // the filtered proof is compared with a plain count above
        }
        std::int64_t cases = 0;
        forEachSubset(drags, c.guarantee.m, [&](NumberSet drawn) {
            ++cases;
            EXPECT_TRUE(
                std::any_of(tickets.begin(), tickets.end(),
                            [&](NumberSet t) { return countOf(t & drawn) >= c.guarantee.t; }))
                << name << ": " << numbersText(numbersOf(drawn));
        });
        EXPECT_EQ(wheel.check.cases, cases) << name;
        // A ticket without one of its bankers is no ticket of the wheel.
        std::vector<NumberSet> stripped = tickets;
        stripped.back() = (stripped.back() & ~bitOf(c.bankers.front())) | bitOf(34);
        EXPECT_EQ(checkWheel(wheel.task, stripped).problem,
                  "第 " + std::to_string(tickets.size()) + " 注少了胆码")
            << name;
    }

    // The proof against a plain count on random sets of tickets holding the bankers.
    std::mt19937 random(35);
    WheelTask task{{3, 4, 5, 6, 7, 8, 9, 10}, {4, 3}, {}};
    task.bankers = setOf({1, 2});
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<NumberSet> tickets;
        forEachSubset(setOf(task.numbers), 4, [&](NumberSet four) {
            if (random() % 4 == 0) {
                tickets.push_back(four | task.bankers);
            }
        });
        std::int64_t missed = 0;
        forEachSubset(setOf(task.numbers), 4, [&](NumberSet drawn) {
            missed += std::none_of(tickets.begin(), tickets.end(),
                                   [&](NumberSet t) { return countOf(t & drawn) >= 3; });
        });
        const WheelCheck check = checkWheel(task, tickets);
        EXPECT_EQ(check.cases, 70);
        EXPECT_EQ(check.missed, missed) << trial;
    }
}

TEST(Wheel, RefusesBankersThatMakeNoWheel) {
    const struct {
        std::vector<int> bankers;
        std::vector<int> drags;
        Guarantee guarantee;
        std::string error;
    } cases[] = {
        {{1, 2}, numbersUpTo(12), {4, 3}, "号码 1 既是胆码又在所选号码里"},
        {{1, 2},
         {3, 4, 5, 6, 7, 8, 9},
         {6, 5},
         "有 2 个胆码，一注只有 4 个位置给所选的 7 个号码，没有中6保5"},
        {{1, 2, 3, 4, 5},
         {6, 7},
         {3, 1},
         "有 5 个胆码，一注只有 1 个位置给所选的 2 个号码，没有中3保1"},
        {{1, 2, 3, 4, 5, 6}, {7, 8, 9}, {1, 1}, "胆码要少于 6 个（现在 6 个）"},
        {{1, 1}, {7, 8, 9, 10, 11}, {1, 1}, "胆码 1 给了两次"},
        {{34}, {7, 8, 9, 10, 11, 12}, {1, 1}, "胆码 34 不在 1–33 之内"},
        {{1, 2}, {7, 8, 9}, {1, 1}, "红球除胆码外至少要 4 个（现在 3 个）"},
    };
    for (const auto& c : cases) {
        WheelRequest r = request(c.drags, c.guarantee);
        r.bankers = c.bankers;
        const auto task = wheelTaskOf(r);
        ASSERT_FALSE(task.ok()) << c.error;
        EXPECT_EQ(task.error(), c.error);
        EXPECT_EQ(buildWheel(r).error(), c.error);
    }
}

// The search reaches the known optimal coverings, and the same seed gives the same wheel.
TEST(Wheel, SearchReachesKnownSmallDesigns) {
    const Wheel seven = built(request(numbersUpTo(7), {5, 5}));
    EXPECT_EQ(seven.tickets.size(), 6U);
    EXPECT_EQ(seven.lowerBound, 6);
    EXPECT_EQ(seven.record, 6);
    WheelRequest eight = request({3, 7, 11, 15, 19, 23, 27, 31}, {5, 5});
    eight.seed = 7;
    const Wheel first = built(eight);
    EXPECT_EQ(first.tickets.size(), 12U);
    EXPECT_EQ(first.source, "搜索");
    EXPECT_EQ(built(eight).tickets, first.tickets);
    for (const auto& ticket : first.tickets) {
        for (int red : ticket) {
            EXPECT_EQ(red % 4, 3);  // only the pool's numbers
        }
    }
}

TEST(Wheel, OneRequestGivesOneWheelWhateverTheLoad) {
    // 中5保4 of 16 numbers: a search that stops on its budget, not at a bound or record. Its
    // seconds are counted from its work, so its size can be told in advance.
    WheelRequest counted = request(numbersUpTo(16), {5, 4});
    counted.seconds = 0.1;
    const Wheel quiet = built(counted);
    EXPECT_TRUE(quiet.check.holds);
    EXPECT_EQ(quiet.tickets.size(), 60U);
    // The same search while other threads keep the machine busy: a wall clock would give it
    // less work; the counted clock does not.
    std::atomic<bool> done = false;
    std::vector<std::thread> busy;
    for (int i = 0; i < 4; ++i) {
        busy.emplace_back([&done] {
            volatile std::uint64_t x = 0;
            while (!done) {
                x = x + 1;
            }
        });
    }
    const Wheel loaded = built(counted);
    done = true;
    for (std::thread& thread : busy) {
        thread.join();
    }
    EXPECT_EQ(loaded.tickets, quiet.tickets);
}

TEST(Wheel, SteinerSystemServesTwelveNumbers) {
    const std::vector<NumberSet> design = steinerSystem5612();
    ASSERT_EQ(design.size(), 132U);
    // Every 5-subset of the 12 points lies in exactly one block.
    std::vector<int> times(static_cast<std::size_t>(binomial(12, 5)), 0);
    const SubsetRanks ranks(12, 5);
    for (NumberSet block : design) {
        ASSERT_EQ(countOf(block), 6);
        forEachSubset(block, 5,
                      [&](NumberSet five) { ++times[static_cast<std::size_t>(ranks.rank(five))]; });
    }
    EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](int n) { return n == 1; }));

    const Wheel wheel = built(request({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}, {5, 5}));
    EXPECT_EQ(wheel.tickets.size(), 132U);
    EXPECT_EQ(wheel.lowerBound, 132);
    EXPECT_NE(wheel.source.find("S(5,6,12)"), std::string::npos);
    EXPECT_TRUE(wheel.check.holds);
}

TEST(Wheel, BoundsAndRecords) {
    struct Case {
        int v;
        int t;
        std::int64_t bound;
    };
    const Case cases[] = {{7, 5, 6},   {10, 5, 44},   {12, 5, 132}, {12, 4, 36},
                          {12, 3, 14}, {20, 5, 2624}, {20, 3, 64},  {6, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(schonheimBound(c.v, 6, c.t), c.bound) << c.v << ',' << c.t;
    }
    EXPECT_EQ(coveringRecord(20, 4), 382);
    EXPECT_EQ(coveringRecord(13, 4), std::nullopt);
    for (const CoveringRecord& record : coveringRecords()) {
        EXPECT_GE(record.size, schonheimBound(record.v, 6, record.t));
        EXPECT_FALSE(record.source.empty());
    }
    // No bound is claimed for a lotto design or a wheel under filters.
    const Wheel lotto = built(request(numbersUpTo(9), {6, 5}));
    EXPECT_FALSE(lotto.lowerBound || lotto.record);
    const Wheel filtered = built(request(numbersUpTo(9), {5, 5}, filters({"和值=20-80"})));
    EXPECT_FALSE(filtered.lowerBound || filtered.record);
}

TEST(Wheel, RefusesWhatNoTicketTheFiltersKeepCanHold) {
    // Only 01 02 03 04 05 06 has a sum of 21, and 06 is not in the pool.
    const auto refused =
        buildWheel(request({1, 2, 3, 4, 5, 20, 21, 22, 23}, {3, 3}, filters({"和值=21-21"})));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("没有一注符合缩水条件的彩票能保住"), std::string::npos);
    EXPECT_FALSE(buildWheel(request({1, 2, 3, 4, 5}, {3, 3})).ok());
}

// A stopped search still gives its smallest wheel, proved.
TEST(Wheel, StoppedSearchGivesTheBestFoundSoFar) {
    CancelFlag stop;
    WheelRequest large = request(numbersUpTo(18), {5, 5});
    large.seconds = 60;
    auto wheel = buildWheel(large, &stop, [&](const CoverSearchProgress&) { stop.request(); });
    ASSERT_TRUE(wheel.ok()) << wheel.error();
    EXPECT_TRUE(wheel->stopped);
    EXPECT_TRUE(wheel->check.holds);
    EXPECT_LT(wheel->seconds, 30);

    CancelFlag already;
    already.request();
    EXPECT_FALSE(buildWheel(large, &already).ok());
}

TEST(Wheel, GuaranteeTexts) {
    EXPECT_EQ(*parseGuarantee("6:5"), (Guarantee{6, 5}));
    EXPECT_EQ(*parseGuarantee("1:1"), (Guarantee{1, 1}));
    for (const char* refused : {"5:6", "7:5", "0:0", "6-5", "6:", "65", " 6:5"}) {
        EXPECT_FALSE(parseGuarantee(refused).ok()) << refused;
    }
    const Wheel wheel = built(request(numbersUpTo(8), {5, 5}));
    EXPECT_EQ(wheelStatement(wheel),
              "中5保5：所选 8 个号码中开出 5 个红球时，至少有一注中其中 5 个");
    EXPECT_EQ(checkText(wheel.check), "已逐一验证全部 56 种情况");
}

}  // namespace
}  // namespace strikeout
