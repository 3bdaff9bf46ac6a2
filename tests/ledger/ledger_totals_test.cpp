// The totals of 我的投注 while a prize amount is not published: a play at the first prize of a
// draw without prize data is counted as won at an unknown amount, and the totals say so instead
// of reading an incomplete total against the band.

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/ledger/ledger_report.h"
#include "core/ledger/ledger_store.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

std::string twoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// The draw's own numbers as a 单式 line of its game.
std::string lineOf(const Game& game, const Draw& draw) {
    std::string line;
    for (int k = 0; k < game.redsDrawn; ++k) {
        line += (k == 0 ? "" : " ") + twoDigits(draw.reds[static_cast<std::size_t>(k)]);
    }
    line += "+" + twoDigits(draw.blue);
    if (game.bluesDrawn > 1) {
        line += " " + twoDigits(draw.blue2);
    }
    return line;
}

TEST(LedgerTotals, AFirstPrizeOfUnknownAmountGivesNoBandAndNoVerdict) {
    for (const Game* game : {&kShuangseqiu, &kDaletou}) {
        std::vector<Draw> draws =
            game == &kShuangseqiu ? testing::realHistory() : testing::realDaletouHistory();
        std::sort(draws.begin(), draws.end(),
                  [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
        Draw newest = draws.front();
        newest.date = "2027-01-05";  // after the play was recorded
        draws.erase(draws.begin());
        draws.resize(20);
        testing::TempDatabase temp(draws, *game);
        ASSERT_TRUE(recordPlays(temp.db(), newest.issue, {{lineOf(*game, newest)}},
                                "2027-01-04T08:00:00Z"));
        ASSERT_TRUE(insertDraw(temp.db(), newest));  // no prize data for it yet

        const auto report = ledgerReport(temp.db());
        ASSERT_TRUE(report) << report.error();
        ASSERT_EQ(report->counted, 1) << game->name;
        EXPECT_EQ(report->plays.front().wins[1], 1) << game->name;
        EXPECT_EQ(report->unknownAmounts, 1) << game->name;
        const std::string text = ledgerTotalsText(*report);
        EXPECT_NE(text.find("另有 1 注奖金未公布"), std::string::npos) << text;
        EXPECT_NE(
            text.find("同样的号码遇上随机开奖：1 注中奖的奖金尚未公布，公布后再与随机结果比较"),
            std::string::npos)
            << text;
        for (const char* verdict : {"的结果在", "运气"}) {
            EXPECT_EQ(text.find(verdict), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace strikeout
