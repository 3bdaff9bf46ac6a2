// 大乐透's calls judged by its own numbers, worked by hand over six real draws (26085–26090,
// newest first):
//   26090  09 14 17 19 24 + 02 09
//   26089  03 07 12 14 26 + 05 11
//   26088  03 09 11 24 27 + 05 11
//   26087  05 10 16 24 27 + 04 10
//   26086  10 11 18 22 35 + 06 12
//   26085  03 04 14 28 31 + 05 07
// 后1+后2 is 11, 16, 16, 14, 18, 12: a back kill folds it into 1..12 (11, 4, 4, 2, 6, 12) and
// is wrong when either back number of the following draw is the call: 12 from 26085 meets
// 26086's 后2; the other four are right. 前1+前5 is 33, 29, 30, 32, 45, 34: a front kill folds
// it into 1..35 (33, 29, 30, 32, 10, 34); 10 from 26086 meets 26087's 前2.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/chance_model.h"
#include "core/analysis/significance.h"
#include "core/backtest/backtest.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/db/record_set.h"
#include "core/formula/game_names.h"
#include "core/formula/program.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// The draws 26085..26090 of the bundled 大乐透 history, newest first.
std::vector<Draw> stretch() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou).value();
    std::vector<Draw> kept;
    for (const Draw& draw : draws) {
        if (draw.issue >= "26085" && draw.issue <= "26090") {
            kept.push_back(draw);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
    return kept;
}

RunStatistics runs(double accuracy, int longestWrong, int longestRight, int currentWrong,
                   int currentRight) {
    RunStatistics s;
    s.accuracy = accuracy;
    s.longestWrong = longestWrong;
    s.longestRight = longestRight;
    s.currentWrong = currentWrong;
    s.currentRight = currentRight;
    return s;
}

TEST(DaletouJudge, BackAndFrontKillsAreJudgedByTheGamesNumbers) {
    const auto draws = stretch();
    ASSERT_EQ(draws.size(), 6U);
    const DrawHistory history(draws, kDaletou);

    // The calls, newest first, folded into 1..35 and 1..12.
    std::vector<std::uint8_t> red(6);
    std::vector<std::uint8_t> blue(6);
    ASSERT_TRUE((*compileFormula("后1+后2"))->callsOf(history, 0, 6, red.data(), blue.data()));
    EXPECT_EQ(blue, (std::vector<std::uint8_t>{11, 4, 4, 2, 6, 12}));
    ASSERT_TRUE((*compileFormula("前1+前5"))->callsOf(history, 0, 6, red.data(), blue.data()));
    EXPECT_EQ(red, (std::vector<std::uint8_t>{33, 29, 30, 32, 10, 34}));

    // Back: right, right, right, right, wrong (newest first); 1 wrong of 6 draws is 84.
    const auto back = backtestFormula("后1+后2", history).value();
    EXPECT_EQ(back.blueCalls, (CallCounts{5, 4, 0}));
    EXPECT_EQ(back.blue, runs(84, 1, 4, 0, 4));
    // Front: right, right, right, wrong, right; 100 - 16.67.
    const auto front = backtestFormula("前1+前5", history).value();
    EXPECT_EQ(front.redCalls, (CallCounts{5, 4, 0}));
    EXPECT_EQ(front.red, runs(83.33, 1, 3, 0, 3));

    // The same column judged by the judge of one call at a time.
    const CallRule backRule = CallRule::blue().of(kDaletou);
    EXPECT_TRUE(callIsWrong(backRule, 12, history, 5));
    EXPECT_FALSE(callIsWrong(backRule, 6, history, 4));
    EXPECT_TRUE(callIsWrong(CallRule::red().of(kDaletou), 10, history, 4));
    EXPECT_EQ(drawnKeys(backRule, history, 4), (std::vector<int>{6, 12}));
    EXPECT_EQ(drawnKeys(CallRule::red().of(kDaletou), history, 4),
              (std::vector<int>{10, 11, 18, 22, 35}));
}

TEST(DaletouJudge, TailsAndPicksAreJudgedByTheGamesNumbers) {
    const DrawHistory history(stretch(), kDaletou);
    // Back tails of 后1+后2 from 26085 on: 2 (2 and 12: meets 26086's 12), 8, 4, 6, 6; tail 2
    // names two numbers, the others one.
    const auto backTails = backtestFormula("后1+后2", history, {}, FormulaKind::Tail).value();
    EXPECT_EQ(backTails.blueCalls, (CallCounts{5, 4, 1}));
    // Front tails of 前1+前5: 4, 5 (meets 26087's 05), 2, 0 (10, 20, 30: none of 26089's),
    // 9 (meets 26090's 09 and 19); tails 4, 5 and 2 name four numbers each.
    const auto frontTails = backtestFormula("前1+前5", history, {}, FormulaKind::Tail).value();
    EXPECT_EQ(frontTails.redCalls, (CallCounts{5, 3, 3}));
    EXPECT_EQ(frontTails.red, runs(66.67, 1, 2, 1, 0));
    // A pick is right when the number comes: only the back's 12 did.
    const auto picks = backtestFormula("后1+后2", history, {}, FormulaKind::Pick).value();
    EXPECT_EQ(picks.blueCalls, (CallCounts{5, 1, 0}));
}

TEST(DaletouJudge, ChancesComeFromTheGamesNumbers) {
    const auto chance = [](Ball ball, FormulaKind kind, int call) {
        const CallRule rule =
            (ball == Ball::Red ? CallRule::red(kind) : CallRule::blue(BlueMode::SingleNumber, kind))
                .of(kDaletou);
        return chanceOfCall(rule, call);
    };
    const double fronts = 324632;  // C(35, 5)
    const struct {
        Ball ball;
        FormulaKind kind;
        int call;
        double expected;
    } cases[] = {
        {Ball::Red, FormulaKind::Number, 7, 30.0 / 35},
        {Ball::Blue, FormulaKind::Number, 7, 10.0 / 12},
        {Ball::Red, FormulaKind::Pick, 7, 5.0 / 35},
        {Ball::Blue, FormulaKind::Pick, 7, 2.0 / 12},
        // Front tail 1 names 1, 11, 21, 31: none of them drawn, C(31, 5) of C(35, 5).
        {Ball::Red, FormulaKind::Tail, 1, 169911 / fronts},
        // Front tail 9 names 9, 19, 29: C(32, 5).
        {Ball::Red, FormulaKind::Tail, 9, 201376 / fronts},
        // Back tail 1 names 1 and 11: C(10, 2) of C(12, 2); tail 0 names 10 alone: C(11, 2).
        {Ball::Blue, FormulaKind::Tail, 1, 45.0 / 66},
        {Ball::Blue, FormulaKind::Tail, 0, 55.0 / 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kindWord(c.kind)) + " " + std::to_string(c.call));
        EXPECT_NEAR(chance(c.ball, c.kind, c.call), c.expected, 1e-15);
    }
    EXPECT_DOUBLE_EQ(chanceOfRight(kDaletou, Ball::Red), 30.0 / 35);
    EXPECT_DOUBLE_EQ(chanceOfRight(kDaletou, Ball::Blue), 10.0 / 12);

    // A back-test's figures carry the chance of its game.
    const DrawHistory history(stretch(), kDaletou);
    RunTailTable tails;
    const auto significance = significanceOf(backtestFormula("前1+前5", history).value(), tails);
    EXPECT_NEAR(significance.red.chance, 100.0 * 30 / 35, 1e-9);
    EXPECT_NEAR(significance.blue.chance, 100.0 * 10 / 12, 1e-9);
}

TEST(DaletouJudge, AFormulaNamingANumberTheGameLacksIsRefused) {
    const struct {
        const Game* game;
        const char* formula;
        const char* refused;  // the name refused; null: accepted
    } cases[] = {
        {&kDaletou, "前1+前5+后1+后2", nullptr},
        {&kDaletou, "红1+红5+蓝1+蓝2[1]+出5+期号+和值", nullptr},
        {&kDaletou, "红6+1", "红6"},
        {&kDaletou, "蓝+1", "蓝"},
        {&kDaletou, "abs(出6-前1)", "出6"},
        {&kShuangseqiu, "红1+红6+蓝+出6", nullptr},
        {&kShuangseqiu, "蓝2+1", "蓝2"},
        {&kShuangseqiu, "后1%5", "后1"},
        {&kShuangseqiu, "前1+1", "前1"},
        // Full-width digits, a lag and names that only begin as a lacked one does.
        {&kDaletou, "红１+红６", "红6"},
        {&kDaletou, "前1+蓝[1]", "蓝"},
        {&kDaletou, "蓝1+蓝2+蓝12+红66+出5", nullptr},
        {&kShuangseqiu, "蓝+蓝２", "蓝2"},
        {&kShuangseqiu, "蓝[1]+蓝+红6%7", nullptr},
        {&kShuangseqiu, "蓝+后１", "后1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Status checked = checkGameNames(c.formula, *c.game);
        EXPECT_EQ(static_cast<bool>(checked), c.refused == nullptr);
        if (c.refused != nullptr && !checked) {
            EXPECT_NE(checked.error().find(std::string("没有号码「") + c.refused + "」"),
                      std::string::npos)
                << checked.error();
        }
    }
    // A back-test against the game refuses it rather than making no call.
    const DrawHistory history(stretch(), kDaletou);
    const auto refused = backtestFormula("红6+1", history);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("大乐透没有号码「红6」"), std::string::npos) << refused.error();
}

TEST(DaletouJudge, VerifyAllStoresTheHandWorkedStatistics) {
    const auto folder = testing::makeTempFolder();
    {
        Database db;
        ASSERT_TRUE(db.create((folder / "d.db").string(), kDaletou));
        auto draws = stretch();
        std::reverse(draws.begin(), draws.end());
        ASSERT_TRUE(insertDraws(db, draws));
        ASSERT_TRUE(insertNewFormulas(db, {"后1+后2", "前1+前5", "红6+1"}));
        const DrawHistoryPtr history = loadDrawHistory(db).value();
        ASSERT_EQ(history->game(), kDaletou);
        const auto results = verifyAll(db, {"后1+后2", "前1+前5", "红6+1"}, *history).value();
        ASSERT_EQ(results.size(), 3U);
        EXPECT_FALSE(results[2]);

        const auto stored = [&db](const char* formula, const char* column) {
            RecordSet row(db);
            double value = -1;
            if (row.open("SELECT * FROM gs WHERE 公式 = ?", {std::string(formula)})) {
                row.readReal(column, value);
            }
            return value;
        };
        const auto storedRun = [&db](const char* formula, const char* column) {
            RecordSet row(db);
            int value = -1;
            if (row.open("SELECT * FROM gs WHERE 公式 = ?", {std::string(formula)})) {
                row.readInteger(column, value);
            }
            return value;
        };
        EXPECT_EQ(stored("后1+后2", "zql"), 84);
        EXPECT_EQ(storedRun("后1+后2", "zgld"), 4);
        EXPECT_EQ(stored("前1+前5", "准确率"), 83.33);
        EXPECT_EQ(storedRun("前1+前5", "最高连对"), 3);
        db.close();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace strikeout
