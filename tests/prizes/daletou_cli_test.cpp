// check, money and draws --with-prizes on a real 大乐透 database: the real command-line program on
// a database made by `init --game dlt`, with the prizes of the saved answers stored beside it.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/database.h"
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
        // The answers' grades beside the sales and pools init stored.
        Database db;
        ASSERT_TRUE(db.open(database()));
        std::vector<DrawPrizes> rows;
        for (const auto& draw : testing::realDaletouDraws()) {
            DrawPrizes row = draw.prizes;
            if (const auto stored = readPrizes(db, draw.issue).value()) {
                row.sales = stored->sales;
                row.pool = stored->pool;
            }
            rows.push_back(row);
        }
        ASSERT_TRUE(storePrizes(db, rows));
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
    const auto json = cli({"money", "--tickets", tickets(), "--last", "100", "--add-on", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object.at("draws"), 100);
    EXPECT_EQ(object.at("cost"), 100 * 3 * 3);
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
    const auto listed = cli({"draws", "--last", "1", "--with-prizes"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "26093,2026-08-17,8,10,22,26,29,3,10,301981951,772986653,10,5848781,165,48915,1946,"
              "6666,23931,380,93301,200,1028329,18,9402588,7,,,,,1,4679025,28,39132\n");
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
