// A database holds one game: 大乐透 made by init --game dlt, read with its own numbers, and a
// --game that disagrees with the file refused as bad usage.

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "core/backtest/starter_database.h"
#include "core/common/game_rules.h"
#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/db/prize_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

class SecondGameTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, removed with all its files when the fixture is
    // destroyed.
    SecondGameTest() : folder_(testing::makeTempFolder()) {}
    ~SecondGameTest() override { std::filesystem::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(SecondGameTest, InitMakesADaletouDatabaseThatKeepsItsGame) {
    auto init = runCommand({STRIKEOUT_CLI, "--game", "dlt", "--db", path("d.db"), "init",
                            "--history", STRIKEOUT_DATA "/dlt_history.csv", "--formulas",
                            STRIKEOUT_DATA "/dlt_starter_formulas.txt"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    // The first 开奖记录 in the output must be the one that carries the count 2911.
    EXPECT_EQ(init.out.find("开奖记录 2911 期"), init.out.find("开奖记录")) << init.out;

    Database db;
    ASSERT_TRUE(db.open(path("d.db")));
    EXPECT_EQ(db.game(), kDaletou);
    // Draws come newest first. A 大乐透 draw keeps its five front numbers in reds, with 0 in the
    // sixth slot, and its two back numbers in blue and blue2.
    const auto draws = readDraws(db, 2).value();
    // 26093: 08 10 22 26 29 + 03 10, sales 301,981,951 元, pool after 772,986,653 元.
    EXPECT_EQ(draws[0].issue, "26093");
    EXPECT_EQ(draws[0].reds, (std::array<int, 6>{8, 10, 22, 26, 29, 0}));
    EXPECT_EQ(draws[0].blue, 3);
    EXPECT_EQ(draws[0].blue2, 10);
    // readPrizes yields an error or an optional value; for 26093 both sales and pool must be
    // present.
    const auto money = readPrizes(db, "26093").value();
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(money->sales, 301981951);
    EXPECT_EQ(money->pool, 772986653);
    // The five-digit issue keeps its leading zero: 09153 becomes 09154.
    EXPECT_EQ(proposedNextIssue(std::string("09153")), "09154");
    db.close();

    // Read with the game's own numbers; the file's game holds over --game.
    auto listed = runCommand({STRIKEOUT_CLI, "--db", path("d.db"), "draws", "--last", "2"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "26093,2026-08-17,8,10,22,26,29,3,10\n"
              "26092,2026-08-15,12,16,19,29,33,7,9\n");
    // A --game placed after the command that agrees with the file is accepted.
    auto same =
        runCommand({STRIKEOUT_CLI, "--db", path("d.db"), "draws", "--last", "1", "--game", "dlt"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    // A --game that disagrees with the file, and a word the program does not know, are both usage
    // errors with exit code 2.
    auto other = runCommand({STRIKEOUT_CLI, "--game", "ssq", "--db", path("d.db"), "draws"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("是大乐透的数据库，不是双色球的"), std::string::npos) << other.err;
    auto unknown = runCommand({STRIKEOUT_CLI, "--game", "qlc", "--db", path("d.db"), "draws"});
    EXPECT_EQ(unknown.exitCode, 2);
}

// The draws bundled after a history's copy must all be newer than its newest; otherwise no file.
TEST_F(SecondGameTest, DrawsAfterTheHistoryMustBeNewerThanIt) {
    // 26093 is also the bundled history's newest issue, so it is not newer than it, and the whole
    // database must be refused.
    std::ofstream(path("newer.csv")) << "issue,date,r1,r2,r3,r4,r5,b1,b2\n"
                                        "26094,2026-08-19,5,14,15,17,33,1,7\n"
                                        "26093,2026-08-17,8,10,22,26,29,3,10\n";
    const StarterFiles files{STRIKEOUT_DATA "/dlt_history.csv",
                             STRIKEOUT_DATA "/dlt_starter_formulas.txt",
                             "",
                             "",
                             &kDaletou,
                             path("newer.csv")};
    const auto made = createStarterDatabase(path("d.db"), files);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("第 26093 期不在开奖历史的最新一期 26093 之后"), std::string::npos)
        << made.error();
    // The failed creation must leave no database file behind.
    EXPECT_FALSE(std::filesystem::exists(path("d.db")));
}

TEST(SecondGame, AnOldFileIsTheFirstGame) {
    testing::TempDatabase temp(testing::sampleDraws(2));
    // Dropping the game table and setting user_version 6 make the file look older. Such a file
    // opens as 双色球 with its draws unchanged.
    ASSERT_TRUE(temp.db().execute("DROP TABLE game"));
    ASSERT_TRUE(temp.db().execute("PRAGMA user_version = 6"));
    temp.db().close();
    Database db;
    ASSERT_TRUE(db.open(temp.path()));
    EXPECT_EQ(db.game(), kShuangseqiu);
    EXPECT_EQ(readDraws(db, std::nullopt).value(), testing::sampleDraws(2));
}

TEST(SecondGame, EachLineOfADaletouHistoryIsCheckedByItsOwnNumbers) {
    const std::string header = "issue,date,r1,r2,r3,r4,r5,b1,b2,sales,pool\n";
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"26093,2026-08-17,8,10,22,26,36,3,10,1,2", "第 2 行：前5“36”不是 1–35 的号码"},
        {"26093,2026-08-17,8,10,22,26,29,3,13,1,2", "第 2 行：后2“13”不是 1–12 的号码"},
        {"26093,2026-08-17,8,10,22,26,26,3,10,1,2", "第 2 行：五个前区有重复"},
        {"26093,2026-08-17,8,10,22,26,29,3,3,1,2", "第 2 行：两个后区有重复"},
        {"2026093,2026-08-17,8,10,22,26,29,3,10,1,2", "第 2 行：期号“2026093”不是 5 位数字"},
        {"26093,2026-08-17,8,10,22,26,29,3,10,1", "第 2 行：应有 9 项，实有 10 项"},
        {"26093,2026-08-17,8,10,22,26,29,3,10,x,2", "第 2 行：销售额“x”不是整数"},
    };
    // The second CSV line is the data line after the header. The ten-field case fits neither the
    // nine-field form nor the header's eleven, and its message names nine.
    for (const auto& c : cases) {
        auto read = parseHistoryCsv(header + c.line + "\n", kDaletou);
        ASSERT_FALSE(read) << c.line;
        EXPECT_EQ(read.error(), c.error);
    }
    std::vector<DrawPrizes> money;
    // An empty sales field is read as no value while the pool beside it is kept, so money holds
    // one entry with sales unset and pool 7.
    auto read =
        parseHistoryCsv(header + "26093,2026-08-17,8,10,22,26,29,3,10,,7\n", kDaletou, &money);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(money.size(), 1u);
    EXPECT_FALSE(money[0].sales);
    EXPECT_EQ(money[0].pool, 7);
}

// add-draw takes a game's numbers front first: 大乐透's five front and two back numbers. The
// newest real draw (26093: 08 10 22 26 29 + 03 10) added to the history before it, the stored
// formula verified through it.
TEST(SecondGame, AddDrawTakesFiveFrontAndTwoBackNumbers) {
    // The database is built from the real history without 26093, so add-draw can append that draw
    // as the next one.
    std::vector<Draw> older = testing::realDaletouHistory();
    const auto at = std::find_if(older.begin(), older.end(),
                                 [](const Draw& draw) { return draw.issue == "26093"; });
    ASSERT_NE(at, older.end());
    const Draw newest = *at;
    older.erase(at);
    testing::TempDatabase temp(older, kDaletou);
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"前1+后2"}));
    temp.db().close();
    // The fronts are typed out of order: stored, they come back sorted in reds and as typed in
    // drawnOrder.
    auto add = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "add-draw", "26093", "2026-08-17",
                           "22", "8", "29", "10", "26", "3", "10"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    auto listed = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "draws", "--last", "1"});
    EXPECT_EQ(listed.out, "26093,2026-08-17,8,10,22,26,29,3,10\n");
    Database db;
    ASSERT_TRUE(db.open(temp.path()));
    const auto stored = readDraws(db, 1).value();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].reds, newest.reds);
    EXPECT_EQ(stored[0].blue, newest.blue);
    EXPECT_EQ(stored[0].blue2, newest.blue2);
    // Typed out of order, the fronts are kept as the drawn order 出1..出5.
    EXPECT_EQ(stored[0].drawnOrder, (std::array<int, 6>{22, 8, 29, 10, 26, 0}));
    // Adding the draw also refreshes the statistics of the one stored formula, and stderr reports
    // the count.
    EXPECT_NE(add.err.find("公式统计已更新：1 条"), std::string::npos) << add.err;

    // A back number out of 1..12 is refused by its name.
    auto wrong = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "add-draw", "26094", "2026-08-19",
                             "1", "2", "3", "4", "5", "6", "13"});
    // 13 as the second back number is outside 1..12, so the draw is refused with exit code 1 and
    // the field is named 后2.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("后2"), std::string::npos) << wrong.err;
}

TEST(SecondGame, EachIssueFallsUnderThePrizeRuleInForce) {
    // No 大乐透 prize rule covers issues before 19019. Nine grades hold from 19019 through 26013, and
    // seven from 26014.
    EXPECT_EQ(prizeRuleAt(kDaletou, "19018"), nullptr);
    ASSERT_NE(prizeRuleAt(kDaletou, "19019"), nullptr);
    EXPECT_EQ(prizeRuleAt(kDaletou, "19019")->grades, 9);
    EXPECT_EQ(prizeRuleAt(kDaletou, "26013")->grades, 9);
    EXPECT_EQ(prizeRuleAt(kDaletou, "26014")->grades, 7);
    EXPECT_EQ(prizeRuleAt(kShuangseqiu, "2003001")->grades, 7);
    // 4 front + 2 back: 四等奖 before 26014, 三等奖 from it.
    EXPECT_EQ(prizeRuleAt(kDaletou, "26013")->gradeByMatch[4][2], 4);
    EXPECT_EQ(prizeRuleAt(kDaletou, "26014")->gradeByMatch[4][2], 3);
    // The word match is case-sensitive: dlt is found, DLT is not.
    EXPECT_EQ(gameOfWord("dlt"), &kDaletou);
    EXPECT_EQ(gameOfWord("DLT"), nullptr);
}

}  // namespace
}  // namespace strikeout
