// The strategy in money on 大乐透: five front and two back numbers a ticket, each target paid by
// the rule in force at its issue with the pool before it, 追加 when asked; worked by hand on a
// real draw.

#include <gtest/gtest.h>

#include "core/analysis/strategy_money.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const DrawHistory& daletouHistory() {
    static const DrawHistory history(testing::realDaletouHistory(), kDaletou);
    return history;
}

// The bundled sales and pools after each draw, and the grades the real answers give.
const std::map<std::string, DrawPrizes>& daletouPrizes() {
    static const std::map<std::string, DrawPrizes> prizes = [] {
        std::map<std::string, DrawPrizes> byIssue;
        std::vector<DrawPrizes> money;
        testing::daletouHistory(&money);
        for (DrawPrizes& row : money) {
            byIssue[row.issue] = row;
        }
        for (const auto& draw : testing::realDaletouDraws()) {
            DrawPrizes row = draw.prizes;
            if (const auto stored = byIssue.find(draw.issue); stored != byIssue.end()) {
                row.sales = stored->second.sales;
                row.pool = stored->second.pool;
            }
            byIssue[draw.issue] = row;
        }
        return byIssue;
    }();
    return prizes;
}

std::vector<int> allBut(const std::vector<int>& kept, int most) {
    std::vector<int> rest;
    for (int n = 1; n <= most; ++n) {
        if (std::find(kept.begin(), kept.end(), n) == kept.end()) {
            rest.push_back(n);
        }
    }
    return rest;
}

// A strategy naming, before 26087, every number of the colour but `left`.
StrategyResult strategyLeaving(Ball ball, const std::vector<int>& left) {
    StrategyResult strategy;
    strategy.ball = ball;
    strategy.game = &kDaletou;
    StrategyTarget target;
    target.issue = "26087";
    target.named = allBut(left, ball == Ball::Red ? kDaletou.reds : kDaletou.blues);
    strategy.targets.push_back(target);
    return strategy;
}

// 大乐透's 中5保5 of 33 fronts is every one of C(33,5) = 237,336 sets: refused before any wheel
// is sought, with the fewest tickets it would take.
TEST(StrategyMoneyGame, AWheelOverTheCapIsRefusedBeforeTheRun) {
    const StrategyResult strategy = strategyLeaving(Ball::Red, allBut({34, 35}, kDaletou.reds));
    StrategyMoneySettings settings;
    settings.blues = {3, 7};
    settings.rule = *parseTicketRule("wheel:5:5", kDaletou);
    const auto refused = strategyInMoney(strategy, daletouHistory(), daletouPrizes(), settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "有 1 期超过每期上限 100,000 注，没有按钱回测：26087 的号码做旋转矩阵中5保5至少要 "
              "237,336 注；可以多杀号码、少配后区（前区）、改用较弱的保证或提高上限");
}

// 26087 drew 05 10 16 24 27 + 04 10 with 813,207,390 元 in the pool before it (800,000,000 or
// more: grades 3-7 pay 6666, 380, 200, 18 and 7). The fronts 01 02 05 10 16 24 27 (C(7,5) = 21
// sets: one of the five drawn, ten of four, ten of three) with the backs 04 10 12 (three pairs:
// 04 10 both drawn, the other two one each) are 63 tickets: 5+2 once (grade 1), 5+1 twice
// (grade 2), 4+2 ten times (3), 4+1 twenty (4), 3+2 ten (5), 3+1 twenty (6). Grade 1 paid
// 6,547,013 元 and 5,237,610 元 more with 追加, grade 2 82,652 元 and 66,122 元 more.
TEST(StrategyMoneyGame, ADaletouTargetIsPaidByItsRuleAndPool) {
    const std::vector<int> fronts = {1, 2, 5, 10, 16, 24, 27};
    const std::vector<int> backs = {4, 10, 12};
    const std::int64_t fixed = 10 * 6666 + 20 * 380 + 10 * 200 + 20 * 18;
    const std::int64_t floating = 6'547'013 + 2 * 82'652;
    const std::int64_t addOn = 5'237'610 + 2 * 66'122;
    struct Case {
        const char* label;
        Ball ball;
        bool addOn;
        std::int64_t cost;
        std::int64_t won;
    };
    const Case cases[] = {
        {"a front strategy", Ball::Red, false, 63 * 2, floating + fixed},
        {"a back strategy with 追加", Ball::Blue, true, 63 * 3, floating + addOn + fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool red = c.ball == Ball::Red;
        StrategyMoneySettings settings;
        (red ? settings.blues : settings.reds) = red ? backs : fronts;
        settings.addOn = c.addOn;
        const auto money = strategyInMoney(strategyLeaving(c.ball, red ? fronts : backs),
                                           daletouHistory(), daletouPrizes(), settings);
        ASSERT_TRUE(money) << money.error();
        ASSERT_EQ(money->targets.size(), 1U);
        const TargetMoney& target = money->targets.front();
        EXPECT_EQ(target.reds, fronts);
        EXPECT_EQ(target.blues, backs);
        const MoneyReplay& replay = money->total;
        EXPECT_EQ(replay.tickets, 63);
        EXPECT_EQ(replay.cost, c.cost);
        EXPECT_EQ(replay.won, c.won);
        EXPECT_EQ(replay.unknownAmounts, 0);
        EXPECT_EQ(replay.drawsTierUnknown, 0);
        EXPECT_EQ(replay.addOn, c.addOn);
        EXPECT_EQ(replay.grades, 7);
        const std::int64_t wins[] = {1, 2, 10, 20, 10, 20, 0};
        for (int g = 1; g <= 7; ++g) {
            EXPECT_EQ(replay.winsOf(g), wins[g - 1]) << g;
        }
    }
}

TEST(StrategyMoneyGame, WhatADaletouTicketCannotBeIsRefusedInItsWords) {
    const StrategyResult front = strategyLeaving(Ball::Red, {1, 2, 5, 10, 16, 24, 27});
    const StrategyResult back = strategyLeaving(Ball::Blue, {4, 10, 12});
    struct Case {
        const StrategyResult* strategy;
        std::vector<int> blues;
        std::vector<int> reds;
        bool addOn;
        std::string refusal;
    };
    const Case cases[] = {
        {&front, {4, 13}, {}, false, "后区要在 1 到 12 之间：13"},
        {&front, {4}, {}, false, "前区策略要给出每注配的后区，至少 2 个"},
        {&back, {}, {1, 2, 3, 4}, false, "后区策略要给出前区："},
    };
    for (const Case& c : cases) {
        StrategyMoneySettings settings;
        settings.blues = c.blues;
        settings.reds = c.reds;
        settings.addOn = c.addOn;
        const auto money =
            strategyInMoney(*c.strategy, daletouHistory(), daletouPrizes(), settings);
        ASSERT_FALSE(money) << c.refusal;
        EXPECT_EQ(money.error().rfind(c.refusal, 0), 0U) << money.error();
    }

    // A target before every held rule is not replayed at amounts it may not have paid.
    StrategyResult old = front;
    old.targets.front().issue = "18001";
    StrategyMoneySettings settings;
    settings.blues = {4, 10, 12};
    const auto refused = strategyInMoney(old, daletouHistory(), daletouPrizes(), settings);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "目标期 18001：该期奖级规则未收录");

    // 双色球 has no 追加.
    StrategyResult first = front;
    first.game = &kShuangseqiu;
    first.targets.front().issue = "2026096";
    first.targets.front().named = allBut({1, 2, 5, 10, 16, 24, 27}, kShuangseqiu.reds);
    settings.addOn = true;
    const DrawHistory firstHistory(testing::realHistory());
    const auto noAddOn = strategyInMoney(first, firstHistory, {}, settings);
    ASSERT_FALSE(noAddOn);
    EXPECT_EQ(noAddOn.error(), "双色球没有追加");
}

}  // namespace
}  // namespace strikeout
