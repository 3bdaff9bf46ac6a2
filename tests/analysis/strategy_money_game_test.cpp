// The strategy in money on a game whose tickets are not six reds and a blue: refused in words,
// never replayed with the wrong tickets.

#include <gtest/gtest.h>

#include "core/analysis/strategy_money.h"
#include "core/db/history_csv.h"

namespace strikeout {
namespace {

TEST(StrategyMoneyGame, ADaletouHistoryIsRefused) {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou).value();
    std::reverse(draws.begin(), draws.end());
    const DrawHistory history(draws, kDaletou);
    StrategyMoneySettings settings;
    settings.blues = {1, 2};
    const auto money = strategyInMoney(StrategyResult{}, history, {}, settings);
    ASSERT_FALSE(money);
    EXPECT_EQ(money.error(), "大乐透的策略暂不能按钱回测");
}

}  // namespace
}  // namespace strikeout
