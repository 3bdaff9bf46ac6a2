// The strategy in money against a slow version on real draws with their real prizes: every
// ticket of the pool listed by hand and checked alone.

#include "core/analysis/strategy_money.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "core/analysis/analysis_messages.h"
#include "core/db/prize_csv.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/ticket_check.h"
#include "core/tickets/wheel_check.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

class StrategyMoneyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        draws_ = std::make_unique<std::vector<Draw>>(testing::realHistory());
        history_ = std::make_unique<DrawHistory>(*draws_);
        auto rows = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
        ASSERT_TRUE(rows) << rows.error();
        prizes_ = std::make_unique<std::map<std::string, DrawPrizes>>();
        for (DrawPrizes& row : *rows) {
            std::string issue = row.issue;
            prizes_->emplace(std::move(issue), std::move(row));
        }
    }
    static void TearDownTestSuite() {
        history_.reset();
        draws_.reset();
        prizes_.reset();
    }

    static const Draw& drawOf(const std::string& issue) {
        return *std::find_if(draws_->begin(), draws_->end(),
                             [&](const Draw& d) { return d.issue == issue; });
    }
    // `drawn` of the draw's reds, then the smallest undrawn reds up to `size` numbers.
    static std::vector<int> redPool(const std::string& issue, int drawn, int size) {
        const Draw& draw = drawOf(issue);
        std::vector<int> pool(draw.reds.begin(), draw.reds.begin() + drawn);
        for (int n = 1; static_cast<int>(pool.size()) < size; ++n) {
            if (std::find(draw.reds.begin(), draw.reds.end(), n) == draw.reds.end()) {
                pool.push_back(n);
            }
        }
        std::sort(pool.begin(), pool.end());
        return pool;
    }

    static std::unique_ptr<std::vector<Draw>> draws_;
    static std::unique_ptr<DrawHistory> history_;
    static std::unique_ptr<std::map<std::string, DrawPrizes>> prizes_;
};

std::unique_ptr<std::vector<Draw>> StrategyMoneyTest::draws_;
std::unique_ptr<DrawHistory> StrategyMoneyTest::history_;
std::unique_ptr<std::map<std::string, DrawPrizes>> StrategyMoneyTest::prizes_;

std::vector<int> complement(const std::vector<int>& kept, int most) {
    std::vector<int> rest;
    for (int n = 1; n <= most; ++n) {
        if (std::find(kept.begin(), kept.end(), n) == kept.end()) {
            rest.push_back(n);
        }
    }
    return rest;
}

struct SlowMoney {
    std::int64_t tickets = 0;
    std::int64_t won = 0;
    std::int64_t unknown = 0;
    std::array<std::int64_t, kPrizeGrades> wins{};
    double expected = 0;
};

// Every six of the reds with every blue, kept by the filters, each checked on its own.
SlowMoney slowMoney(const std::vector<int>& reds, const std::vector<int>& blues,
                    const std::vector<RedFilter>& filters, const Draw& draw,
                    const DrawPrizes* paid) {
    SlowMoney slow;
    const int v = static_cast<int>(reds.size());
    int i[6];
    for (i[0] = 0; i[0] < v; ++i[0])
        for (i[1] = i[0] + 1; i[1] < v; ++i[1])
            for (i[2] = i[1] + 1; i[2] < v; ++i[2])
                for (i[3] = i[2] + 1; i[3] < v; ++i[3])
                    for (i[4] = i[3] + 1; i[4] < v; ++i[4])
                        for (i[5] = i[4] + 1; i[5] < v; ++i[5]) {
                            Ticket ticket;
                            for (int k = 0; k < 6; ++k) {
                                ticket.reds[static_cast<std::size_t>(k)] =
                                    reds[static_cast<std::size_t>(i[k])];
                            }
                            if (!keptByAll(filters, ticket.reds)) {
                                continue;
                            }
                            for (const int blue : blues) {
                                ticket.blue = blue;
                                ++slow.tickets;
                                const TicketCheck check = checkTicket(ticket, draw, paid);
                                if (check.grade == 0) {
                                    continue;
                                }
                                ++slow.wins[static_cast<std::size_t>(check.grade - 1)];
                                if (check.amount) {
                                    slow.won += *check.amount;
                                } else {
                                    ++slow.unknown;
                                }
                            }
                        }
    const bool seven = paysOccasionalGrade(paid);
    for (int g = 1; g <= kPrizeGrades; ++g) {
        const auto amount = gradeAmount(paid, g);
        if (amount && (g != kOccasionalGrade || seven)) {
            slow.expected +=
                static_cast<double>(slow.tickets) * gradeChance(g) * static_cast<double>(*amount);
        }
    }
    return slow;
}

// Kills and picks of both colours, blue classes among them, with and without filters, on a
// draw that paid grade 7 (2026030), one with prizes (2025100), one without prize data (2003050:
// its grades 1 and 2 are of unknown amount) and a pool too small to buy (2026014).
TEST_F(StrategyMoneyTest, AgreesWithEveryTicketCheckedAlone) {
    struct Case {
        const char* name;
        Ball ball;
        FormulaKind kind;
        std::optional<BlueMode> mode;
        std::vector<RedFilter> filters;
    };
    const std::vector<Case> cases = {
        {"red kills", Ball::Red, FormulaKind::Number, std::nullopt, {}},
        {"red picks", Ball::Red, FormulaKind::Pick, std::nullopt, {}},
        {"red kills, filtered",
         Ball::Red,
         FormulaKind::Number,
         std::nullopt,
         {{RedStatistic::Odds, 2, 4}, {RedStatistic::Sum, 60, 140}}},
        {"blue kills", Ball::Blue, FormulaKind::Number, BlueMode::SingleNumber, {}},
        {"blue picks", Ball::Blue, FormulaKind::Pick, BlueMode::SingleNumber, {}},
        {"blue parity kill", Ball::Blue, FormulaKind::Number, BlueMode::Parity, {}},
    };
    // Per target: the red pool (drawn reds among it, size) for a red strategy; for blue the
    // fixed reds are the first target's pool.
    struct Target {
        std::string issue;
        int drawn;
        int size;
    };
    const std::vector<Target> targets = {
        {"2026030", 6, 9}, {"2026014", 3, 5}, {"2025100", 5, 8}, {"2003050", 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrategyResult strategy;
        strategy.ball = c.ball;
        strategy.kind = c.kind;
        strategy.blueMode = c.mode;
        StrategyMoneySettings settings;
        settings.rule.filters = c.filters;
        settings.blues = {1, 4, 16};
        settings.reds = redPool("2026030", 5, 8);
        std::vector<std::vector<int>> redPools;
        std::vector<std::vector<int>> bluePools;
        for (const Target& t : targets) {
            StrategyTarget target;
            target.issue = t.issue;
            const int blue = drawOf(t.issue).blue;
            if (c.ball == Ball::Red) {
                redPools.push_back(redPool(t.issue, t.drawn, t.size));
                bluePools.push_back(settings.blues);
                target.named =
                    c.kind == FormulaKind::Pick ? redPools.back() : complement(redPools.back(), 33);
            } else if (c.mode == BlueMode::Parity) {
                // Killing the class the draw's blue is not of keeps the blues of its class.
                redPools.push_back(settings.reds);
                bluePools.push_back({});
                for (int n = blue % 2 == 0 ? 2 : 1; n <= 16; n += 2) {
                    bluePools.back().push_back(n);
                }
                target.named = {blue % 2 == 0 ? 1 : 0};
            } else {
                redPools.push_back(settings.reds);
                bluePools.push_back({blue, blue % 16 + 1});
                std::sort(bluePools.back().begin(), bluePools.back().end());
                target.named = c.kind == FormulaKind::Pick ? bluePools.back()
                                                           : complement(bluePools.back(), 16);
            }
            strategy.targets.push_back(target);
        }
        auto money = strategyInMoney(strategy, *history_, *prizes_, settings);
        ASSERT_TRUE(money) << money.error();
        ASSERT_EQ(money->targets.size(), targets.size());
        SlowMoney total;
        int nothing = 0;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const TargetMoney& got = money->targets[t];
            SCOPED_TRACE(got.issue);
            EXPECT_EQ(got.issue, targets[t].issue);
            EXPECT_EQ(got.reds, redPools[t]);
            EXPECT_EQ(got.blues, bluePools[t]);
            const auto found = prizes_->find(got.issue);
            const DrawPrizes* paid = found != prizes_->end() ? &found->second : nullptr;
            const SlowMoney slow =
                slowMoney(redPools[t], bluePools[t], c.filters, drawOf(got.issue), paid);
            EXPECT_EQ(got.boughtNothing, slow.tickets == 0);
            nothing += slow.tickets == 0 ? 1 : 0;
            EXPECT_EQ(got.money.tickets, slow.tickets);
            EXPECT_EQ(got.money.cost, 2 * slow.tickets);
            EXPECT_EQ(got.money.won, slow.won);
            EXPECT_EQ(got.money.unknownAmounts, slow.unknown);
            EXPECT_EQ(got.money.wins, slow.wins);
            EXPECT_NEAR(got.money.expectedByChance, slow.expected, 1e-9 * (1 + slow.expected));
            total.tickets += slow.tickets;
            total.won += slow.won;
            total.unknown += slow.unknown;
            total.expected += slow.expected;
        }
        EXPECT_EQ(money->boughtNothing, nothing);
        EXPECT_EQ(money->total.tickets, total.tickets);
        EXPECT_EQ(money->total.cost, 2 * total.tickets);
        EXPECT_EQ(money->total.won, total.won);
        EXPECT_EQ(money->total.unknownAmounts, total.unknown);
        EXPECT_NEAR(money->total.expectedByChance, total.expected, 1e-9 * (1 + total.expected));
        EXPECT_EQ(money->verdict, moneyVerdict(money->total));
        // The running sums go from the oldest target to the newest and end at the totals.
        const std::vector<MoneyPoint> points = cumulativeMoney(*money);
        ASSERT_EQ(points.size(), targets.size());
        EXPECT_EQ(points.front().issue, "2003050");
        EXPECT_EQ(points.back().issue, "2026030");
        EXPECT_EQ(points.back().cost, money->total.cost);
        EXPECT_EQ(points.back().won, money->total.won);
        EXPECT_DOUBLE_EQ(points.back().expectedByChance, money->total.expectedByChance);
    }
}

// The whole way, as a page runs it: the back-test of picks over the real history names each
// target's pool, and every target's money agrees with its tickets checked alone.
TEST_F(StrategyMoneyTest, ABacktestedPickStrategyAgreesWithEveryTicketCheckedAlone) {
    std::vector<LibraryFormula> library;
    for (const char* text : {"红1+红2", "红3*2+蓝", "abs(红6-红1)", "红2+5", "红5+5", "34-红1",
                             "蓝+红2-1", "红1+9", "红6-红1"}) {
        library.push_back({text, FormulaKind::Pick});
    }
    StrategySettings settings;
    settings.kind = FormulaKind::Pick;
    settings.criteria =
        CandidateFilter{Comparison::Greater, -1, RunKind::Right, Comparison::Greater, -1};
    settings.runKind = RunKind::Wrong;
    settings.count = 1;
    settings.targets = 12;
    StrategyMoneySettings money;
    money.blues = {3, 9, 14};
    std::vector<std::pair<long long, long long>> progress;
    StrategyOptions options;
    options.progress = [&](long long done, long long total) { progress.emplace_back(done, total); };
    const auto run = runStrategyInMoney(library, *history_, settings, *prizes_, money, options);
    ASSERT_TRUE(run) << run.error();
    ASSERT_EQ(run->money.targets.size(), 12U);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(9LL + 12, 9LL + 12));
    int bought = 0;
    for (std::size_t t = 0; t < 12; ++t) {
        const StrategyTarget& target = run->strategy.targets[t];
        const TargetMoney& got = run->money.targets[t];
        SCOPED_TRACE(got.issue);
        EXPECT_EQ(got.issue, target.issue);
        EXPECT_EQ(got.reds, target.named);
        const auto found = prizes_->find(got.issue);
        const SlowMoney slow = slowMoney(target.named, money.blues, {}, drawOf(got.issue),
                                         found != prizes_->end() ? &found->second : nullptr);
        EXPECT_EQ(got.money.tickets, slow.tickets);
        EXPECT_EQ(got.money.won, slow.won);
        EXPECT_EQ(got.money.wins, slow.wins);
        EXPECT_NEAR(got.money.expectedByChance, slow.expected, 1e-9 * (1 + slow.expected));
        bought += slow.tickets > 0 ? 1 : 0;
    }
    EXPECT_GT(bought, 0);  // some targets picked six numbers or more
    EXPECT_EQ(run->money.boughtNothing, 12 - bought);
}

// A wheel is built once per pool size on 1..v and relabelled onto each pool of that size; the
// relabelled tickets still pass the proof on their own pool.
TEST_F(StrategyMoneyTest, ARelabelledWheelIsStillProved) {
    // A covering stops at its record, so the same seed builds the same wheel twice.
    TicketRule rule = *parseTicketRule("wheel:4:4");
    PoolTickets tickets(rule);
    const std::vector<std::vector<int>> pools = {{3, 7, 8, 12, 19, 24, 28, 31, 33},
                                                 {1, 2, 5, 9, 10, 17, 22, 30, 32},
                                                 {4, 6, 11, 13, 15, 20, 25, 26, 27, 29}};
    for (const auto& reds : pools) {
        auto plan = tickets.plan({reds, {5}}, "2026001");
        ASSERT_TRUE(plan) << plan.error();
        const WheelCheck check = checkWheel(WheelTask{reds, rule.guarantee, {}}, plan->redSets);
        EXPECT_TRUE(check.holds) << checkText(check);
        for (const NumberSet set : plan->redSets) {
            EXPECT_EQ(set & ~setOf(reds), 0U);
        }
    }
    const std::vector<WheelUsed> wheels = tickets.wheels();
    ASSERT_EQ(wheels.size(), 2U);  // one of 9 numbers, one of 10
    EXPECT_EQ(wheels[0].numbers, 9);
    EXPECT_EQ(wheels[1].numbers, 10);
    EXPECT_EQ(wheels[0].cases, binomial(9, 4));
    // A filter keeps the wheel's tickets that pass it (the search is bounded by time, so the
    // second wheel may differ from the first: only what it keeps is compared).
    rule.filters = {{RedStatistic::Odds, 2, 4}};
    PoolTickets filtered(rule);
    auto plan = filtered.plan({pools[0], {5}}, "2026001");
    ASSERT_TRUE(plan) << plan.error();
    ASSERT_EQ(filtered.wheels().size(), 1U);
    EXPECT_GT(plan->redSets.size(), 0U);
    EXPECT_LT(static_cast<std::int64_t>(plan->redSets.size()), filtered.wheels()[0].size);
    for (const NumberSet set : plan->redSets) {
        EXPECT_TRUE(keptByAll(rule.filters, sixOf(set)));
        EXPECT_EQ(set & ~setOf(pools[0]), 0U);
    }
}

// A target over the cap fails the run before anything is bought, naming the target and its count
// as the estimate shown before the run does; filters that bring the count under the cap let it
// buy.
TEST_F(StrategyMoneyTest, ATargetOverTheCapFailsTheRun) {
    StrategyResult strategy;
    StrategyTarget target;
    target.issue = "2025100";
    target.named = complement(redPool("2025100", 6, 12), 33);  // 924 red sets
    strategy.targets = {target};
    StrategyMoneySettings settings;
    settings.blues = {1, 2};
    settings.rule.maxTickets = 1000;
    auto money = strategyInMoney(strategy, *history_, *prizes_, settings);
    ASSERT_FALSE(money);
    EXPECT_EQ(
        money.error(),
        "有 1 期超过每期上限 1,000 注，没有按钱回测：2025100 要买 1,848 注；可以多杀号码、少配"
        "蓝球（红球）、改用旋转矩阵或提高上限");
    settings.rule.filters = {{RedStatistic::Odds, 3, 3}};
    money = strategyInMoney(strategy, *history_, *prizes_, settings);
    ASSERT_TRUE(money) << money.error();
    EXPECT_LE(money->total.tickets, 1000);
    EXPECT_GT(money->total.tickets, 0);
}

// Before anything is bought, each target's tickets are known from its pool: exact for all
// combinations, a bound with filters; every target over the cap is named, not only the first.
TEST_F(StrategyMoneyTest, TheTicketsOfEachTargetAreEstimatedBeforeBuying) {
    StrategyResult strategy;
    for (const auto& [issue, size] : {std::pair{"2025100", 12}, std::pair{"2025099", 8},
                                      std::pair{"2025098", 13}, std::pair{"2025097", 5}}) {
        StrategyTarget target;
        target.issue = issue;
        target.named = complement(redPool(issue, 5, size), 33);
        strategy.targets.push_back(target);
    }
    StrategyMoneySettings settings;
    settings.blues = {1, 2};
    settings.rule.maxTickets = 1000;
    const TicketsEstimate estimate = estimateTickets(strategy, settings);
    ASSERT_EQ(estimate.targets.size(), 4U);
    EXPECT_EQ(estimate.targets[0].tickets, 924 * 2);   // C(12,6) red sets, two blues
    EXPECT_EQ(estimate.targets[1].tickets, 28 * 2);    // C(8,6)
    EXPECT_EQ(estimate.targets[2].tickets, 1716 * 2);  // C(13,6)
    EXPECT_EQ(estimate.targets[3].tickets, 0);         // five reds buy nothing
    EXPECT_EQ(ticketsEstimateText(estimate), "每期注数：最少 56 注，最多 3,432 注，平均 1,779 注");
    EXPECT_EQ(overCapTargetsText(estimate),
              "有 2 期超过每期上限 1,000 注，没有按钱回测：2025100 要买 1,848 注、2025098 要买 "
              "3,432 注；可以多杀号码、少配蓝球（红球）、改用旋转矩阵或提高上限");
    // The estimate buys as the run does.
    settings.rule.maxTickets = kDefaultMaxTickets;
    const auto money = strategyInMoney(strategy, *history_, *prizes_, settings);
    ASSERT_TRUE(money) << money.error();
    EXPECT_EQ(money->total.tickets, 924 * 2 + 28 * 2 + 1716 * 2);
    // With filters the counts are bounds, and nothing is called over the cap before buying.
    settings.rule.filters = {{RedStatistic::Odds, 3, 3}};
    settings.rule.maxTickets = 1000;
    const TicketsEstimate bound = estimateTickets(strategy, settings);
    EXPECT_TRUE(bound.overCap.empty());
    EXPECT_EQ(ticketsEstimateText(bound),
              "每期注数（按全部组合算，缩水或旋转矩阵会更少）：最少 56 注，最多 3,432 注，平均 "
              "1,779 注");
}

TEST_F(StrategyMoneyTest, RefusesAMissingColourAndStops) {
    StrategyResult strategy;
    StrategyTarget target;
    target.issue = "2025100";
    target.named = complement(redPool("2025100", 6, 8), 33);
    strategy.targets = {target};
    StrategyMoneySettings settings;  // no blues
    EXPECT_FALSE(strategyInMoney(strategy, *history_, *prizes_, settings));
    strategy.ball = Ball::Blue;
    settings.reds = {1, 2, 3};  // too few reds for a blue strategy
    EXPECT_FALSE(strategyInMoney(strategy, *history_, *prizes_, settings));

    strategy.ball = Ball::Red;
    settings.blues = {1};
    settings.rule = *parseTicketRule("wheel:6:5");
    CancelFlag cancel;
    cancel.request();
    StrategyMoneyOptions options;
    options.cancel = &cancel;
    const auto stopped = strategyInMoney(strategy, *history_, *prizes_, settings, options);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), analysis_messages::kStopped);

    // The band of the tickets against random draws comes after the targets, as many steps
    // again, and a stop asked there is heeded too.
    settings.rule = TicketRule{};
    cancel.clear();
    std::vector<std::pair<long long, long long>> steps;
    options.progress = [&](long long done, long long all) { steps.emplace_back(done, all); };
    ASSERT_TRUE(strategyInMoney(strategy, *history_, *prizes_, settings, options));
    ASSERT_GT(steps.size(), 2u);
    EXPECT_EQ(steps.front(), std::make_pair(1LL, 2LL));
    EXPECT_EQ(steps.back(), std::make_pair(2LL, 2LL));
    steps.clear();
    options.progress = [&](long long done, long long all) {
        steps.emplace_back(done, all);
        if (steps.size() == 2) {  // the first block of the band
            cancel.request();
        }
    };
    const auto stoppedInBand = strategyInMoney(strategy, *history_, *prizes_, settings, options);
    ASSERT_FALSE(stoppedInBand);
    EXPECT_EQ(stoppedInBand.error(), analysis_messages::kStopped);
    EXPECT_EQ(steps.size(), 2u);
}

// A wheel hard to search (中5保5 of the 30 reds three kills leave, some 24,000 tickets a target)
// is stopped a second in: the run ends within a second more. A wheel that cannot fit under the
// cap, by the fewest tickets it can have, is refused before any is sought, in both games.
TEST_F(StrategyMoneyTest, AHardWheelStopsAndAnImpossibleOneIsRefused) {
    StrategyResult strategy;
    for (std::size_t i = 0; i < 100; ++i) {
        StrategyTarget target;
        target.issue = (*draws_)[i].issue;
        target.named = {static_cast<int>(i % 30) + 1, static_cast<int>(i % 30) + 2,
                        static_cast<int>(i % 30) + 3};
        strategy.targets.push_back(target);
    }
    StrategyMoneySettings settings;
    settings.blues = {7};
    settings.rule = *parseTicketRule("wheel:5:5");
    CancelFlag cancel;
    StrategyMoneyOptions options;
    options.cancel = &cancel;
    std::chrono::steady_clock::time_point asked;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        asked = std::chrono::steady_clock::now();
        cancel.request();
    });
    const auto stopped = strategyInMoney(strategy, *history_, *prizes_, settings, options);
    const auto returned = std::chrono::steady_clock::now();
    stopper.join();
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error(), analysis_messages::kStopped);
    EXPECT_LT(returned - asked, std::chrono::seconds(2));

    settings.rule = *parseTicketRule("wheel:6:6");  // every one of C(30,6) = 593,775 sets
    const auto refused = strategyInMoney(strategy, *history_, *prizes_, settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().rfind("有 100 期超过每期上限 100,000 注，没有按钱回测：" +
                                        strategy.targets[0].issue +
                                        " 的号码做旋转矩阵中6保6至少要 593,775 注、",
                                    0),
              0U)
        << refused.error();
    EXPECT_NE(refused.error().find("；可以多杀号码、少配蓝球（红球）、改用较弱的保证或提高上限"),
              std::string::npos);
    // The same refusal is what the estimate shown before the run gives.
    EXPECT_EQ(overCapTargetsText(estimateTickets(strategy, settings)), refused.error());

    // With two blues a 中5保5 of 30 reds is at least 2 × 23,755 tickets: under a cap of 40,000
    // it is refused too.
    settings.rule = *parseTicketRule("wheel:5:5");
    settings.rule.maxTickets = 40'000;
    settings.blues = {7, 8};
    const auto twice = strategyInMoney(strategy, *history_, *prizes_, settings);
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("至少要 47,510 注"), std::string::npos) << twice.error();
}

TEST(TicketRuleTest, ReadsAllAndWheels) {
    struct Case {
        const char* text;
        bool ok;
        TicketRuleKind kind;
        Guarantee guarantee;
    };
    const Case cases[] = {
        {"all", true, TicketRuleKind::AllCombinations, {}},
        {"wheel:6:5", true, TicketRuleKind::Wheel, {6, 5}},
        {"wheel:3:3", true, TicketRuleKind::Wheel, {3, 3}},
        {"wheel:7:5", false, {}, {}},
        {"wheel:5:6", false, {}, {}},
        {"wheel", false, {}, {}},
        {"ALL", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rule = parseTicketRule(c.text);
        ASSERT_EQ(rule.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(rule->kind, c.kind);
            if (c.kind == TicketRuleKind::Wheel) {
                EXPECT_EQ(rule->guarantee, c.guarantee);
            }
            EXPECT_EQ(ticketRuleText(*rule), c.text);
        }
    }
}

}  // namespace
}  // namespace strikeout
