// strikeout-cli ledger and init's care for it: the real command-line program on a database made
// by `init` from the bundled history (newest draw 2026096).

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/database.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::CommandResult;
using testing::runCommand;

class LedgerCommands : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing::makeTempFolder();
        const auto init = cli({"init", "--no-prizes"});
        ASSERT_EQ(init.exitCode, 0) << init.err;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string database() const { return (folder_ / "ssq.db").string(); }
    CommandResult cli(std::vector<std::string> words) const {
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", database()});
        return runCommand(words);
    }

    std::filesystem::path folder_;
};

TEST_F(LedgerCommands, PlaysTypedOrFromAFileAreRecordedListedWithdrawnAndVerified) {
    std::ofstream(folder_ / "mine.txt") << "02,07,12,14,17,18|05\r\n01 02 03 04 05 06 07\r\n";
    auto typed = cli({"ledger", "add", "--issue", "2026097", "--multiple", "3",
                      "０１ ０５ １２ １８ ２５ ３３＋０７"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_NE(typed.out.find("编号 1  2026097 期  01 05 12 18 25 33+07  3 倍"), std::string::npos)
        << typed.out;
    auto file =
        cli({"ledger", "add", "--issue", "2026097", "--tickets", (folder_ / "mine.txt").string()});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    auto late = cli({"ledger", "add", "--issue", "2026096", "01 04 16 22 26 31+04"});
    ASSERT_EQ(late.exitCode, 0) << late.err;
    EXPECT_NE(late.out.find("开奖后录入"), std::string::npos);
    EXPECT_NE(late.err.find("第 2026096 期已经开奖"), std::string::npos);
    ASSERT_EQ(cli({"ledger", "withdraw", "2"}).exitCode, 0);

    auto list = cli({"ledger", "list", "--json"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const auto plays = nlohmann::json::parse(list.out);
    ASSERT_EQ(plays.size(), 4U);
    EXPECT_EQ(plays[0]["multiple"], 3);
    EXPECT_EQ(plays[1]["play"], "02 07 12 14 17 18+05");
    EXPECT_EQ(plays[1]["withdrawn"], true);
    EXPECT_EQ(plays[2]["withdrawn"], false);
    EXPECT_EQ(plays[3]["late"], true);
    EXPECT_EQ(plays[3]["newest_draw"], "2026096");
    EXPECT_EQ(
        nlohmann::json::parse(cli({"ledger", "list", "--since", "2026097", "--json"}).out).size(),
        3U);

    auto verify = cli({"ledger", "verify"});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_EQ(verify.out, "我的投注完好：5 条记录\n");
    {
        Database db;
        ASSERT_TRUE(db.open(database()));
        ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_update"));
        ASSERT_TRUE(db.execute("UPDATE ledger SET play = '01 05 12 18 25 33+08' WHERE id = 1"));
    }
    verify = cli({"ledger", "verify"});
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_NE(verify.out.find("编号 1 的记录与记下时不同：被改动过"), std::string::npos)
        << verify.out;
}

TEST_F(LedgerCommands, BadUseIsRefused) {
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"ledger"}, 2, "A subcommand is required"},
        {{"ledger", "add", "--issue", "2026097"}, 2, "give the plays or --tickets FILE"},
        {{"ledger", "add", "--issue", "26097", "01 05 12 18 25 33+07"}, 2, "不是 7 位期号"},
        {{"ledger", "add", "--issue", "2026097", "--multiple", "100", "01 05 12 18 25 33+07"},
         2,
         "--multiple"},
        {{"ledger", "add", "--issue", "2026097", "--add-on", "01 05 12 18 25 33+07"}, 2, "追加"},
        {{"ledger", "add", "--issue", "2026097", "01 05 12 18 25 34+07"}, 1, "第 1 注："},
        {{"ledger", "withdraw", "7"}, 1, "我的投注里没有编号 7 的一注"},
        // "--" ends the options: a play that begins with a minus is a play, and refused as one.
        {{"ledger", "add", "--issue", "2026097", "--", "-1 05 12 18 25 33+07"}, 1, "第 1 注："},
    };
    for (const auto& c : cases) {
        const auto result = cli(c.words);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.says << "\n" << result.err;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos) << result.err;
    }
    EXPECT_EQ(cli({"ledger", "verify"}).out, "我的投注完好：0 条记录\n");
}

TEST_F(LedgerCommands, InitReplacesAFileHoldingPlaysOnlyWhenToldToDropThem) {
    ASSERT_EQ(cli({"ledger", "add", "--issue", "2026097", "01 05 12 18 25 33+07"}).exitCode, 0);
    auto refused = cli({"init", "--force", "--no-prizes"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("里有我的投注 1 条记录；加 --drop-ledger 才会连同它们一起替换"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(nlohmann::json::parse(cli({"ledger", "list", "--json"}).out).size(), 1U);
    auto dropped = cli({"init", "--force", "--drop-ledger", "--no-prizes"});
    EXPECT_EQ(dropped.exitCode, 0) << dropped.err;
    EXPECT_EQ(nlohmann::json::parse(cli({"ledger", "list", "--json"}).out).size(), 0U);
}

}  // namespace
}  // namespace strikeout
