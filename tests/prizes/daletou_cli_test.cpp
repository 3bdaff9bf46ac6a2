// check, money and draws --with-prizes on a real 大乐透 database: the real command-line program on
// a database made by `init --game dlt`, which stores the bundled draws to 26115 and what the
// draws 25140–26115 paid.

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "tests/prizes/real_daletou_prizes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::CommandResult;
using testing::runCommand;

// Against 26087 (05 10 16 24 27 + 04 10): 4+2, 5+2 and 3+1; one line of each form.
constexpr const char* kTickets =
    "01 05 10 16 24+04 10\n"
    "05,10,16,24,27|04,10\n"
    "01 02 05 10 16 04 11\n";

class DaletouCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = testing::makeTempFolder();
        const auto init = runCommand({STRIKEOUT_CLI, "--game", "dlt", "--db", database(), "init"});
        ASSERT_EQ(init.exitCode, 0) << init.err;
        const auto ssq = runCommand({STRIKEOUT_CLI, "--db", ssqDatabase(), "init", "--no-prizes"});
        ASSERT_EQ(ssq.exitCode, 0) << ssq.err;
        std::ofstream(tickets()) << kTickets;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::string database() { return (folder_ / "dlt.db").string(); }
    static std::string ssqDatabase() { return (folder_ / "ssq.db").string(); }
    static std::string tickets() { return (folder_ / "tickets.txt").string(); }
    static CommandResult cli(std::vector<std::string> words) {
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", database()});
        return runCommand(words);
    }

    static inline std::filesystem::path folder_;
};

// init stores every draw to 26115, and for 25140–26115 what each paid as the saved answers give
// it: the official list's sales and pools, for 26090–26093 the copied history's, none after.
TEST_F(DaletouCommands, InitStoresTheDrawsTo26115WithWhatTheyPaid) {
    Database db;
    ASSERT_TRUE(db.open(database()));
    EXPECT_EQ(drawCount(db), 2933);
    EXPECT_EQ(readDraws(db, 1).value(),
              (std::vector<Draw>{{"26115", "2026-10-10", {12, 20, 32, 33, 35, 0}, 6, {}, 7}}));
    std::vector<DrawPrizes> money;
    testing::daletouHistory(&money);
    std::map<std::string, DrawPrizes> historyMoney;
    for (const DrawPrizes& row : money) {
        historyMoney[row.issue] = row;
    }
    const auto real = testing::realDaletouDraws();
    ASSERT_EQ(real.size(), 126u);
    for (const auto& draw : real) {
        const auto stored = readPrizes(db, draw.issue).value();
        ASSERT_TRUE(stored) << draw.issue;
        const bool official = draw.issue <= "26089";
        const auto& sales = official ? draw.prizes.sales : historyMoney[draw.issue].sales;
        const auto& pool = official ? draw.prizes.pool : historyMoney[draw.issue].pool;
        EXPECT_EQ(stored->sales, sales) << draw.issue;
        EXPECT_EQ(stored->pool, pool) << draw.issue;
        EXPECT_EQ(stored->grades, draw.prizes.grades) << draw.issue;
        EXPECT_EQ(stored->addOn, draw.prizes.addOn) << draw.issue;
        EXPECT_EQ(stored->source, official ? "sporttery" : "shanghai") << draw.issue;
        EXPECT_EQ(stored->pool.has_value(), draw.issue <= "26093") << draw.issue;
    }
    // Grades 3–7 of 26087 (pool before 813,207,389 元) and 26088 (768,406,559 元).
    const auto fixed = [&db](const char* issue) {
        const auto row = readPrizes(db, issue).value().value();
        std::vector<std::int64_t> amounts;
        for (int g = 3; g <= 7; ++g) {
            amounts.push_back(row.grade(g).amount.value_or(-1));
        }
        return amounts;
    };
    EXPECT_EQ(fixed("26087"), (std::vector<std::int64_t>{6666, 380, 200, 18, 7}));
    EXPECT_EQ(fixed("26088"), (std::vector<std::int64_t>{5000, 300, 150, 15, 5}));
    // Before 25140 a draw's row holds the history's sales and pool alone.
    const auto older = readPrizes(db, "25139").value().value();
    EXPECT_EQ(older.sales, 319213811);
    EXPECT_EQ(older.pool, 830587732);
    EXPECT_EQ(older.grade(1), GradePrize{});
    EXPECT_EQ(older.source, "bundled");
}

TEST_F(DaletouCommands, CheckGivesEachTicketsGradeAndAmountWithAndWithoutAddOn) {
    const auto text = cli({"check", "--tickets", tickets(), "--issue", "26087"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
              "01 05 10 16 24+04 10  前区中 4 个，后区中 2 个：三等奖 6666 元\n"
              "05 10 16 24 27+04 10  前区中 5 个，后区中 2 个：一等奖 6547013 元\n"
              "01 02 05 10 16+04 11  前区中 3 个，后区中 1 个：六等奖 18 元\n"
              "第 26087 期：3 注，花费 6 元，中奖 6553697 元\n");

    // With 追加: 3 元 a ticket, and grade 1 adds the draw's 追加 amount.
    const auto json =
        cli({"check", "--tickets", tickets(), "--issue", "26087", "--add-on", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("cost"), 9);
    EXPECT_EQ(object.at("won"), 6666 + 6547013 + 5237610 + 18);
    EXPECT_EQ(object.at("add_on"), true);
    const auto& first = object.at("tickets").at(1);
    EXPECT_EQ(first.at("ticket"), nlohmann::json::array({5, 10, 16, 24, 27, 4, 10}));
    EXPECT_EQ(first.at("blues"), 2);
    EXPECT_EQ(first.at("grade"), 1);
    EXPECT_EQ(first.at("amount"), 6547013);
    EXPECT_EQ(first.at("add_on_amount"), 5237610);
    EXPECT_EQ(object.at("tickets").at(0).at("add_on_amount"), 0);
}

TEST_F(DaletouCommands, MoneyFollowsEachDrawsRule) {
    // The last 130 draws: 25136–26115, under both rules.
    const auto json = cli({"money", "--tickets", tickets(), "--last", "130", "--add-on", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("draws"), 130);
    EXPECT_EQ(object.at("cost"), 130 * 3 * 3);
    EXPECT_EQ(object.at("add_on"), true);
    EXPECT_EQ(object.at("grades").size(), 9U) << "the nine-grade rule before 26014";
    EXPECT_EQ(object.at("draws_tier_unknown"), 0);

    const auto text = cli({"money", "--tickets", tickets(), "--last", "50"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("3 注 × 50 期\n一等奖  中 1 注")) << text.out;
    EXPECT_NE(text.out.find("\n七等奖  中 "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("八等奖"), std::string::npos) << "50 draws back lie past 26013";
    EXPECT_EQ(text.out.find("福运奖"), std::string::npos) << text.out;
}

TEST_F(DaletouCommands, DrawsWithPrizesGiveEveryGradeAndTheAddOns) {
    const auto listed = cli({"draws", "--last", "23", "--with-prizes"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // 26115 and 26094 as the Shanghai records give them: no sales or pool; 26093 with its grades
    // from those records beside the sales and pool of the copied history.
    EXPECT_TRUE(listed.out.starts_with(
        "26115,2026-10-10,12,20,32,33,35,6,7,,,10,6339312,92,181232,1243,5000,16190,300,66688,150,"
        "783899,15,8312341,5,,,,,3,5071450,11,144985\n"))
        << listed.out;
    EXPECT_TRUE(listed.out.ends_with(
        "26094,2026-08-19,5,14,15,17,33,1,7,,,3,8380751,89,174914,938,5000,18596,300,66790,150,"
        "781384,15,8011810,5,,,,,2,6704601,11,139931\n"
        "26093,2026-08-17,8,10,22,26,29,3,10,301981951,772986653,10,5848781,165,48915,1946,"
        "6666,23931,380,93301,200,1028329,18,9402588,7,,,,,1,4679025,28,39132\n"))
        << listed.out;
}

// The draws after the copied history came with what they paid but not the pool before them
// (from 26095): check and money take the amounts stored, 6666 元 for 4+2 in 26107 (a draw of
// the rich tier) and 5000 元 in 26113, and claim no tier where they are not stored.
TEST_F(DaletouCommands, TheNewestDrawsPayTheirStoredAmounts) {
    // 26107: 02 05 07 14 22 + 04 10; 26113: 02 04 06 10 11 + 01 10.
    const auto file = (folder_ / "newest.txt").string();
    std::ofstream(file) << "02 05 07 14 30+04 10\n02 04 06 10 30+01 10\n";
    const auto rich = cli({"check", "--tickets", file, "--issue", "26107"});
    ASSERT_EQ(rich.exitCode, 0) << rich.err;
    EXPECT_EQ(rich.out,
              "02 05 07 14 30+04 10  前区中 4 个，后区中 2 个：三等奖 6666 元\n"
              "02 04 06 10 30+01 10  前区中 1 个，后区中 1 个：未中奖\n"
              "第 26107 期：2 注，花费 4 元，中奖 6666 元\n");
    const auto plain = cli({"check", "--tickets", file, "--issue", "26113", "--json"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(nlohmann::json::parse(plain.out).at("won"), 5000);

    const auto money = cli({"money", "--tickets", file, "--last", "22", "--json"});
    ASSERT_EQ(money.exitCode, 0) << money.err;
    const auto object = nlohmann::json::parse(money.out);
    EXPECT_EQ(object.at("draws"), 22);
    EXPECT_EQ(object.at("draws_tier_unknown"), 0);
    EXPECT_EQ(object.at("unknown_amounts"), 0);
}

TEST_F(DaletouCommands, WhatTheGameDoesNotHaveIsRefused) {
    std::ofstream(folder_ / "ssq.txt") << "01 02 03 04 05 06+07\n";
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"check", "--tickets", tickets(), "--issue", "18001"},
         1,
         "第 18001 期：该期奖级规则未收录"},
        {{"money", "--tickets", tickets(), "--last", "3000"}, 1, "第 19018 期：该期奖级规则未收录"},
        {{"check", "--tickets", tickets(), "--issue", "2026087"}, 2, "不是 5 位期号"},
        {{"check", "--tickets", (folder_ / "ssq.txt").string(), "--issue", "26087"},
         1,
         "第 1 行：前区要 5 个（这一行有 6 个）"},
        {{"ssq", "check", "--tickets", (folder_ / "ssq.txt").string(), "--issue", "2026096",
          "--add-on"},
         2,
         "--add-on：双色球没有追加"},
        {{"ssq", "money", "--tickets", (folder_ / "ssq.txt").string(), "--last", "3", "--add-on"},
         2,
         "--add-on：双色球没有追加"},
        {{"ssq", "check", "--tickets", (folder_ / "ssq.txt").string(), "--issue", "26087"},
         2,
         "不是 7 位期号"},
    };
    for (const auto& c : cases) {
        // "ssq": on a 双色球 database.
        std::vector<std::string> words = c.words;
        if (words.front() == "ssq") {
            words.front() = ssqDatabase();
            words.insert(words.begin(), {STRIKEOUT_CLI, "--db"});
        }
        const auto run = words.front() == STRIKEOUT_CLI ? runCommand(words) : cli(words);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.words.front() << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace strikeout
