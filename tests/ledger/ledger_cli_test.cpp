// strikeout-cli ledger and init's care for it: the real command-line program on a database made
// by `init` from the bundled history (newest draw 2026096).

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/database.h"
#include "core/ledger/ledger_report.h"
#include "core/ledger/ledger_store.h"
#include "tests/draws/results_server.h"
#include "tests/draws/source_fixtures.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::CommandResult;
using testing::runCommand;

// Each test gets its own temporary folder whose database is made by a real `init --no-prizes` run,
// so every test starts from the bundled history with an empty ledger. SetUp asserts that init
// exited 0, and TearDown removes the whole folder.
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
        // The words arrive by value, so the program path and `--db <database>` are put in front of
        // a copy. Every call then runs the built command-line program against this fixture's file.
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", database()});
        return runCommand(words);
    }

    std::filesystem::path folder_;
};

TEST_F(LedgerCommands, PlaysTypedOrFromAFileAreRecordedListedWithdrawnAndVerified) {
    // The file mixes a comma-and-bar line with a space-separated line of seven numbers, both
    // ending in CRLF. Its two plays become records 2 and 3, after the typed play that is record 1.
    std::ofstream(folder_ / "mine.txt") << "02,07,12,14,17,18|05\r\n01 02 03 04 05 06 07\r\n";
    // The play is typed with full-width digits, spaces and plus sign, and is echoed in the
    // half-width form "01 05 12 18 25 33+07" together with its multiple of 3.
    auto typed = cli({"ledger", "add", "--issue", "2026097", "--multiple", "3",
                      "０１ ０５ １２ １８ ２５ ３３＋０７"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_NE(typed.out.find("编号 1  2026097 期  01 05 12 18 25 33+07  3 倍"), std::string::npos)
        << typed.out;
    auto file =
        cli({"ledger", "add", "--issue", "2026097", "--tickets", (folder_ / "mine.txt").string()});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    // 2026096 is the newest stored draw, so this play is still recorded. It is marked late on
    // stdout, and stderr warns that the draw has already happened.
    auto late = cli({"ledger", "add", "--issue", "2026096", "01 04 16 22 26 31+04"});
    ASSERT_EQ(late.exitCode, 0) << late.err;
    EXPECT_NE(late.out.find("开奖后录入"), std::string::npos);
    EXPECT_NE(late.err.find("第 2026096 期已经开奖"), std::string::npos);
    // Withdrawing record 2 withdraws the first play read from the file.
    ASSERT_EQ(cli({"ledger", "withdraw", "2"}).exitCode, 0);

    // The JSON list holds the four plays only, with the file's first play shown withdrawn in
    // normal form. With `--since 2026097` it drops the late play for 2026096 and leaves three.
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

    // Verify counts five records: the four plays and the withdrawal row.
    auto verify = cli({"ledger", "verify"});
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_EQ(verify.out, "我的投注完好：5 条记录\n");
    {
        Database db;
        ASSERT_TRUE(db.open(database()));
        // The update trigger would refuse the change, so it is dropped first. The new blue on row
        // 1 then no longer matches that row's digest, and verify exits 1 and names record 1.
        ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_update"));
        ASSERT_TRUE(db.execute("UPDATE ledger SET play = '01 05 12 18 25 33+08' WHERE id = 1"));
    }
    verify = cli({"ledger", "verify"});
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_NE(verify.out.find("编号 1 的记录与记下时不同：被改动过"), std::string::npos)
        << verify.out;
}

// The last play removed by hand and the head set to the play before: the rows agree with
// themselves, not with the head kept beside the file. Every command that reads them says so.
TEST_F(LedgerCommands, ListReportAndVerifySayWhenTheRecordDoesNotHold) {
    // Two plays make the head count two rows, and a head copy is written to a ".ledger-head" file
    // beside the database.
    ASSERT_EQ(cli({"ledger", "add", "--issue", "2026097", "01 05 12 18 25 33+07"}).exitCode, 0);
    ASSERT_EQ(cli({"ledger", "add", "--issue", "2026097", "01 05 12 18 25 33+08"}).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(database() + ".ledger-head"));
    {
        Database db;
        ASSERT_TRUE(db.open(database()));
        // The delete trigger is dropped, the last row is removed, and ledger_head is set to row
        // 1's count and digest. The rows and the head inside the file now agree, so only the copy
        // outside the database, which still says two rows, shows the removal.
        ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_delete"));
        ASSERT_TRUE(db.execute("DELETE FROM ledger WHERE id = 2"));
        ASSERT_TRUE(db.execute(
            "UPDATE ledger_head SET rows = 1, digest = (SELECT digest FROM ledger WHERE id = 1)"));
    }
    const std::string problem = "记着 2 条记录，数据库里只有 1 条：记录被删除过";
    // report, list and verify must each exit 1 and print both the tamper marker and the count
    // mismatch. The text is searched in stdout and stderr together, since a command may print it
    // to either.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"ledger", "report"}, {"ledger", "list"}, {"ledger", "verify"}}) {
        const auto run = cli(words);
        EXPECT_EQ(run.exitCode, 1) << words[1];
        EXPECT_NE((run.out + run.err).find("我的投注有改动的痕迹："), std::string::npos)
            << words[1] << ": " << run.err;
        EXPECT_NE((run.out + run.err).find(problem), std::string::npos) << run.err;
    }
    // Even when the record does not hold, the JSON report still parses and sets record_holds to
    // false.
    const auto json = cli({"ledger", "report", "--json"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(json.out)["record_holds"], false);
}

// Exit code 2 marks usage the command line itself refuses, such as a missing subcommand or plays,
// an issue that is not seven digits, a multiple of 100, or `--add-on`. Exit code 1 marks input
// refused on its content, such as red ball 34, an unknown id, an issue with no draw to come, or 33
// reds against a limit of 20. Each case is matched on a fragment of its message.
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
        // An issue that cannot be drawn, and a play no seller takes.
        {{"ledger", "add", "--issue", "2026000", "01 05 12 18 25 33+07"},
         1,
         "期号 2026000 没有一期可买：还没开奖的是 2026097 至"},
        {{"ledger", "add", "--issue", "9999999", "01 05 12 18 25 33+07"}, 1, "没有一期可买"},
        {{"ledger", "add", "--issue", "2026097", "--multiple", "99",
          "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
          "30 31 32 33+01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16"},
         1,
         "红球最多 20 个（胆码和拖码合起来，这一行有 33 个）"},
        // "--" ends the options: a play that begins with a minus is a play, and refused as one.
        {{"ledger", "add", "--issue", "2026097", "--", "-1 05 12 18 25 33+07"}, 1, "第 1 注："},
    };
    for (const auto& c : cases) {
        const auto result = cli(c.words);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.says << "\n" << result.err;
        EXPECT_NE((result.out + result.err).find(c.says), std::string::npos) << result.err;
    }
    // No refused command left a row behind, so the ledger still verifies with zero records.
    EXPECT_EQ(cli({"ledger", "verify"}).out, "我的投注完好：0 条记录\n");
}

// A stored draw typed again judges its plays again, and says how many changed.
TEST_F(LedgerCommands, AChangedDrawSaysHowManyOfItsPlaysChanged) {
    // Both plays are recorded for 2026097 before that draw is stored.
    ASSERT_EQ(
        cli({"ledger", "add", "--issue", "2026097", "01 02 03 04 05 06+07", "10 11 12 13 14 15+16"})
            .exitCode,
        0);
    // The first time 2026097 is stored, reds 1 to 6 with blue 7, nothing is judged again, so the
    // re-judging message must be absent.
    auto added = cli({"add-draw", "2026097", "2026-08-23", "1", "2", "3", "4", "5", "6", "7"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out.find("重新对奖"), std::string::npos) << added.out;
    // Retyping the draw as reds 1 2 3 4 5 9 with blue 8 judges both plays again. The first play
    // drops from six reds and the blue to five reds only, while the second still matches nothing,
    // so one result of two changed.
    auto changed = cli({"add-draw", "2026097", "2026-08-23", "1", "2", "3", "4", "5", "9", "8"});
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_NE(changed.out.find("我的投注里第 2026097 期的 2 条投注重新对奖：1 条的结果变了"),
              std::string::npos)
        << changed.out;
    // Changing only the blue to 6 leaves the first play at five reds with no blue and the second
    // at nothing, so both results stay the same.
    auto again = cli({"add-draw", "2026097", "2026-08-23", "1", "2", "3", "4", "5", "9", "6"});
    EXPECT_NE(again.out.find("2 条投注重新对奖：结果都没变"), std::string::npos) << again.out;
}

// `init --force` alone exits 2 while the ledger holds a play, and the play is still listed
// afterwards. Only adding `--drop-ledger` replaces the file, after which the list is empty.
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

// Plays recorded before 2026097 and 2026098 were drawn; the update stores both draws with their
// prizes (2026097: 05 16 24 26 29 30 + 02, paying 3000 / 200 / 10 / 5 for grades 3 to 6; 2026098:
// 08 16 18 22 25 26 + 07) and judges the plays at once.
TEST(LedgerUpdate, TheUpdateJudgesThePlaysOfTheDrawsItStored) {
    // The local server provides the source file that `update` fetches. The database starts with
    // draws 2026001 to 2026096, so the update stores 2026097 and 2026098.
    testing::ResultsServer server;
    server.serveAt("/ssq_asc.txt", testing::sourceFixture(testing::k17500Tail));
    testing::TempDatabase temp(testing::bundledDraws("2026001", "2026096"));
    const std::string before = "2026-08-21T08:00:00Z";
    // A multiple of 2 counts as two tickets, so these plays come to 1 + 2 + 1 = 4 tickets for
    // 2026097. The wins are 3000 for five reds with the blue, plus 2 × 10 for three reds with the
    // blue, which is 3020.
    ASSERT_TRUE(recordPlays(temp.db(), "2026097",
                            {{"05 16 24 26 29 01+02", 1, false},   // 5 + 1: 三等奖
                             {"05 16 24 01 02 03+02", 2, false},   // 3 + 1: 五等奖, twice
                             {"01 02 03 04 06 07+08", 1, false}},  // nothing
                            before));
    // Against 2026098 (08 16 18 22 25 26 + 07) this play has four reds and the blue, which pays
    // 200.
    ASSERT_TRUE(recordPlays(temp.db(), "2026098", {{"08 16 18 22 01 02+07", 1, false}}, before));
    // Recorded after 2026097's sales closed (20:00 Beijing time): kept, and counted nowhere.
    ASSERT_TRUE(recordPlays(temp.db(), "2026097", {{"05 16 24 26 29 30+02", 1, false}},
                            "2026-08-23T12:30:00Z"));
    // Plays for a draw the update does not reach stay pending (recorded weeks ahead: a play is
    // recorded only for a draw that is stored or to come).
    ASSERT_TRUE(recordPlays(temp.db(), "2026125", {{"01 02 03 04 05 06+07", 1, false}},
                            "2026-11-01T08:00:00Z"));

    // The update runs with the late play and the pending 2026125 play also in the ledger, and
    // neither may appear in its summary lines.
    const std::string db = temp.path();
    auto update = runCommand(
        {STRIKEOUT_CLI, "--db", db, "update", "--source", "17500", "--site", server.site()});
    ASSERT_EQ(update.exitCode, 0) << update.err;
    EXPECT_TRUE(
        update.out.ends_with("2026097 期：4 注中 1 注三等奖、2 注五等奖，共 3020 元\n"
                             "2026098 期：1 注中 1 注四等奖，共 200 元\n"))
        << update.out;

    auto report = runCommand({STRIKEOUT_CLI, "--db", db, "ledger", "report", "--json"});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const auto totals = nlohmann::json::parse(report.out);
    // The counted plays are the three for 2026097 and the one for 2026098, which make 5 tickets
    // and 10 spent, or 2 per ticket. Won is 3020 + 200 = 3220, so net is 3210. The late play and
    // the pending play are only counted in their own totals.
    EXPECT_EQ(totals["plays"], 4);
    EXPECT_EQ(totals["tickets"], 5);
    EXPECT_EQ(totals["spent"], 10);
    EXPECT_EQ(totals["won"], 3220);
    EXPECT_EQ(totals["net"], 3210);
    EXPECT_EQ(totals["late_plays"], 1);
    EXPECT_EQ(totals["pending_plays"], 1);
    EXPECT_GT(totals["expected_by_chance"].get<double>(), 0.0);
    EXPECT_LE(totals["band"][0].get<std::int64_t>(), totals["band"][1].get<std::int64_t>());
    // One five-reds-with-blue win in five tickets gives a p-value below 0.05.
    EXPECT_LT(totals["p_value"].get<double>(), 0.05) << "a 三等奖 in five tickets is rare";

    // Over time: the totals after each draw, the last with the band of the whole.
    const auto over = ledgerReport(temp.db(), "", true);
    ASSERT_TRUE(over) << over.error();
    // There is one timeline point per judged draw: 4 tickets make 8 spent after 2026097, then 10
    // after 2026098. The last point carries the same band and expected value as the JSON totals.
    ASSERT_EQ(over->timeline.size(), 2U);
    EXPECT_EQ(over->timeline[0].issue, "2026097");
    EXPECT_EQ(over->timeline[0].spent, 8);
    EXPECT_EQ(over->timeline[0].won, 3020);
    EXPECT_EQ(over->timeline[1].spent, 10);
    EXPECT_EQ(over->timeline[1].won, 3220);
    EXPECT_EQ(over->timeline[1].low, totals["band"][0].get<std::int64_t>());
    EXPECT_EQ(over->timeline[1].high, totals["band"][1].get<std::int64_t>());
    EXPECT_NEAR(over->timeline[1].expected, totals["expected_by_chance"].get<double>(), 1e-6);

    // The late play matches 2026097 exactly and its prize is shown, but marked as not counted. A
    // play with no match shows no win, and the play for 2026125 is still waiting for its draw.
    auto list = runCommand({STRIKEOUT_CLI, "--db", db, "ledger", "list"});
    EXPECT_NE(list.out.find("05 16 24 26 29 30+02  1 倍  记于 2026-08-23T12:30:00Z：1 注一等奖 "
                            "10000000 元；开奖后录入，不计入"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("01 02 03 04 06 07+08  1 倍  记于 2026-08-21T08:00:00Z：未中奖"),
              std::string::npos);
    EXPECT_NE(
        list.out.find("2026125 期  01 02 03 04 05 06+07  1 倍  记于 2026-11-01T08:00:00Z：未开奖"),
        std::string::npos);
}

}  // namespace
}  // namespace strikeout
