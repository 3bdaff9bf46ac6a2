/*
 * Runs the command-line tool as a child process against temporary databases and a local results
 * server, then checks its exit code, its stdout and stderr texts and what ends up stored. Each
 * test builds its own database and server, so no test depends on another. Within a test, later
 * runs reuse the same database file, so the order of the runs matters. In these runs, exit code 0
 * means success, 1 means data was refused or only partly stored, 2 means a usage error and 3 means
 * the write to the database failed.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/common/utf8_path.h"
#include "core/db/draw_table.h"
#include "tests/draws/results_server.h"
#include "tests/draws/source_fixtures.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// On an empty database the run reads the single served page and stores its 20 draws. The progress
// lines go to stderr and only the summary goes to stdout, so each stream is compared whole.
TEST(UpdateCommand, PrintsProgressOnStderrAndTheCountOnStdout) {
    testing::ResultsServer server;
    // Only page 1 is served. A request for any later page finds nothing, which is what the second
    // run relies on.
    server.serve(1, testing::fixturePage("list_1.html"));
    testing::TempDatabase temp;
    auto first =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    // Streaming err after the check prints the command's stderr when the exit code is wrong, so a
    // failure shows its own reason.
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "开奖记录更新完成！共更新 20 条（来源：pages）\n");
    EXPECT_EQ(first.err, "开始读取最新开奖结果....\n开始更新数据库....\n");
    EXPECT_EQ(latestIssues(temp.db(), 1).value(), std::vector<std::string>{"2017018"});

    // Page 1 no longer holds 2017018 and page 2 is missing: the history cannot be completed.
    server.serve(1, testing::fixturePage("list_3.html"));
    // The second run still stores the 20 new draws, but it cannot link them to the stored 2017018
    // because page 2 is absent. The summary therefore names page 2 and the run exits 1. Only the
    // stderr read count is checked, as a substring.
    auto gap = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    EXPECT_EQ(gap.exitCode, 1);
    EXPECT_EQ(gap.out,
              "开奖记录更新完成！共更新 20 条（第 2 页没有开奖记录，已停止读取）（来源：pages）\n");
    EXPECT_NE(gap.err.find("已读取：40条"), std::string::npos) << gap.err;

    // A zero page limit is a failed run (exit 1), while --pages is refused as a usage error (exit
    // 2). Neither run names the local site.
    EXPECT_EQ(
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--max-pages", "0"}).exitCode, 1);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--pages", "3"}).exitCode,
              2);
}

// The database starts with the 96 bundled draws 2026001–2026096. The served file holds 115 draws,
// so 115 − 96 = 19 are new. The 96 stored ones get their drawn order filled in, and prizes are
// stored for 19 + 96 = 115 issues.
TEST(UpdateCommand, ReadsTheChosenSourceAtTheGivenSiteAndDrawsShowWhereEachCameFrom) {
    testing::ResultsServer server;
    server.serveAt("/ssq_asc.txt", testing::sourceFixture(testing::k17500Tail));
    testing::TempDatabase temp(testing::bundledDraws("2026001", "2026096"));
    const std::string db = temp.path();
    auto update = runCommand(
        {STRIKEOUT_CLI, "--db", db, "update", "--source", "17500", "--site", server.site()});
    EXPECT_EQ(update.exitCode, 0) << update.err;
    // The prizes of the 19 new draws and of the 96 stored ones that had none follow the label.
    EXPECT_EQ(update.out,
              "开奖记录更新完成！共更新 19 条（来源：17500）；补全出球顺序 96 条\n"
              "奖金记录：存入 115 期\n");
    EXPECT_NE(update.err.find("已读取：115条（来源：17500）"), std::string::npos) << update.err;
    // Exactly one path is requested from the server: the 17500 source reads one whole file and no
    // pages.
    EXPECT_EQ(server.seenPaths(), std::vector<std::string>{"/ssq_asc.txt"});

    // rfind with position 0 is a prefix check. The newest line carries its source label after the
    // blue number, and whatever follows the prefix is left unchecked.
    auto listed = runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--with-source", "--last", "1"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.rfind("2026115,2026-10-08,4,13,14,18,22,24,3,17500,20", 0), 0u)
        << listed.out;
    auto older = runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--with-source", "--all"});
    // A bundled draw has no recorded source, so its two trailing fields are empty.
    EXPECT_NE(older.out.find("\n2026096,2026-08-20,1,4,16,22,26,31,4,,\n"), std::string::npos);

    // A blocked source alone gives nothing, and says so; an unknown source is a usage error.
    server.serveAt("/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice",
                   testing::sourceFixture(testing::kCwlBlocked), 302);
    // The server answers the cwl request with HTTP 302. The tool reports this as a block by the
    // site, stores nothing and exits 1.
    auto blocked = runCommand(
        {STRIKEOUT_CLI, "--db", db, "update", "--source", "cwl", "--site", server.site()});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.out, "无法读取开奖网站，开奖记录没有更新（cwl：被网站拦截（HTTP 302））\n");
    // An unknown source name is rejected during argument checking with exit 2, before any network
    // access; no --site is given.
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "update", "--source", "sina"}).exitCode, 2);
}

// Bundled draws come newest first, so index 46 is 2026096 − 46 = 2026050. b % 16 + 1 always gives
// another value in 1–16: for example 4 becomes 5 and 16 becomes 1. The stored blue therefore
// differs from the file's.
TEST(ImportCommand, AddsNewDrawsAndReportsAStoredDrawThatDiffersUntilReplaced) {
    auto history = testing::bundledDraws("2026001", "2026096");
    history[46].blue = history[46].blue % 16 + 1;  // 2026050, typed wrongly by hand
    testing::TempDatabase temp(history);
    const std::string db = temp.path();
    const std::string file = std::string(STRIKEOUT_FIXTURES) + "/sources/" + testing::k17500Tail;

    // Without --replace the differing stored draw is kept and reported, and the run exits 1. The
    // 19 new draws are still added. 95 drawn orders are completed, one fewer than in the update
    // test, where no stored draw differs.
    auto kept = runCommand({STRIKEOUT_CLI, "--db", db, "import", file});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.out,
              "导入完成：读取 115 条，新增 19 条（来源：文件（17500 文本））；来源不一致：期号 "
              "2026050；补全出球顺序 95 条\n");
    // This run follows the first import, so nothing is new. --replace overwrites the one differing
    // draw and the run exits 0.
    auto replaced = runCommand({STRIKEOUT_CLI, "--db", db, "import", file, "--replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.out,
              "导入完成：读取 115 条，新增 0 条，替换 1 条（来源：文件（17500 文本））\n");
    // 96 bundled + 19 imported = 115 draws stored, with the replaced draw counted once.
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).value().size(), 115u);

    // Forcing the cwl format on a text file is a read failure (exit 1, reported as not JSON). An
    // unknown format name is a usage error (exit 2).
    auto wrongFormat = runCommand({STRIKEOUT_CLI, "--db", db, "import", file, "--format", "cwl"});
    EXPECT_EQ(wrongFormat.exitCode, 1);
    EXPECT_NE(wrongFormat.err.find("不是 JSON"), std::string::npos) << wrongFormat.err;
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "import", file, "--format", "xls"}).exitCode,
              2);
}

// The database file is left readable but not writable, while its folder stays fully writable. The
// only failure comes from writing to the file itself.
TEST(UpdateCommand, AReadOnlyFileStoresNothingAndFails) {
    testing::ResultsServer server;
    server.serve(1, testing::fixturePage("list_1.html"));
    testing::TempDatabase temp;
    // The test's own handle is closed before the mode change and reopened read-only at the end, to
    // show that the failed run left no draws.
    temp.db().close();
    namespace fs = std::filesystem;
    fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(temp.folder(), fs::perms::all);
    auto update =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()}, true);
    // Exit 3 sets a failed write apart from exit 1. stdout must be empty because no success
    // summary may be printed when nothing was stored.
    EXPECT_EQ(update.exitCode, 3) << "nothing was stored";
    EXPECT_NE(update.err.find("strikeout-cli: 更新失败，开奖记录未存入数据库："), std::string::npos)
        << update.err;
    EXPECT_EQ(update.out, "");
    ASSERT_TRUE(temp.db().open(temp.path(), Access::ReadOnly));
    EXPECT_TRUE(readDraws(temp.db(), std::nullopt).value().empty());
}

// One number on the page becomes 17, which makes one of the 20 draws impossible. That draw is
// skipped and counted both in the summary and on stderr, while the run still succeeds.
TEST(UpdateCommand, ImpossibleDrawsAreCountedOnStandardError) {
    testing::ResultsServer server;
    std::string page = testing::fixturePage("list_1.html");
    // 11 is the length of "<em>09</em>". Only the first occurrence is replaced.
    page.replace(page.find("<em>09</em>"), 11, "<em>17</em>");
    server.serve(1, page);
    testing::TempDatabase temp;
    auto update =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    EXPECT_EQ(update.exitCode, 0) << update.err;
    EXPECT_EQ(update.out, "开奖记录更新完成！共更新 19 条，跳过 1 条无效记录（来源：pages）\n");
    EXPECT_NE(update.err.find("\n跳过 1 条无效记录\n"), std::string::npos) << update.err;
}

// After 2026110's line the served file gains a second line for 2026110 with another blue. The
// draws before it, 2026097–2026109, are stored: 13 of them. 2026110 itself is held back, and so
// are the 5 after it (2026111–2026115): 13 + 1 + 5 = 19. Prizes are stored for 96 + 13 = 109
// issues.
TEST(UpdateCommand, AnIssueInDoubtStopsTheNewDrawsAndFails) {
    const std::string file = testing::sourceFixture(testing::k17500Tail);
    testing::ResultsServer server;
    server.serveAt("/ssq_asc.txt",
                   testing::withLineAfter(file, "2026110", testing::otherBlue(file, "2026110")));
    testing::TempDatabase temp(testing::bundledDraws("2026001", "2026096"));
    auto update = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--source", "17500",
                              "--site", server.site()});
    EXPECT_EQ(update.exitCode, 1) << update.err;
    EXPECT_EQ(update.out,
              "开奖记录更新完成！共更新 13 条（来源：17500）；17500：期号 2026110 "
              "有两条不同的记录；期号 2026110 之后的 5 条新记录暂未存入；补全出球顺序 96 条\n"
              "奖金记录：存入 109 期\n");
    // The newest stored issue stops just before the issue in doubt.
    EXPECT_EQ(latestIssues(temp.db(), 1).value(), std::vector<std::string>{"2026109"});

    // An import of the same file says the same and fails too.
    testing::TempDatabase imported(testing::bundledDraws("2026001", "2026096"));
    // The same doubled content is written to a file for import. The inner block closes the stream,
    // so the file is complete before the command reads it.
    const std::string path = imported.folder().string() + "/ssq_asc.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << testing::withLineAfter(file, "2026110", testing::otherBlue(file, "2026110"));
    }
    auto import = runCommand({STRIKEOUT_CLI, "--db", imported.path(), "import", path});
    EXPECT_EQ(import.exitCode, 1) << import.err;
    EXPECT_NE(import.out.find("；期号 2026110 有两条不同的记录；期号 2026110 之后的 5 "
                              "条新记录暂未存入"),
              std::string::npos)
        << import.out;
}

// A source named on the command line that has no draws of the database's game is a usage error,
// before anything is fetched; each game's own source and format are taken.
TEST(UpdateCommand, ASourceOfTheOtherGameIsAUsageError) {
    // One database per game. The Daletou history is cut to issues from 26070 on. Equal-length
    // issue strings compare in numeric order.
    testing::TempDatabase ssq(testing::bundledDraws("2026090", "2026096"));
    std::vector<Draw> draws = testing::realDaletouHistory();
    std::erase_if(draws, [](const Draw& draw) { return draw.issue < "26070"; });
    testing::TempDatabase dlt(draws, kDaletou);
    // Both refused runs name a site, yet exit 2 with the game's own name in the reason. This shows
    // the source is checked against the database's game before any fetch.
    const auto refused = [](const std::string& db, const std::string& source) {
        return runCommand({STRIKEOUT_CLI, "--db", db, "update", "--source", source, "--site",
                           "http://127.0.0.1:9"});
    };
    const auto other = refused(dlt.path(), "17500");
    EXPECT_EQ(other.exitCode, 2) << other.err;
    EXPECT_NE(other.err.find("--source: 来源 17500 没有大乐透的开奖"), std::string::npos)
        << other.err;
    const auto back = refused(ssq.path(), "sporttery");
    EXPECT_EQ(back.exitCode, 2) << back.err;
    EXPECT_NE(back.err.find("--source: 来源 sporttery 没有双色球的开奖"), std::string::npos)
        << back.err;

    // Each game's own source works, both fetched and imported from a file with --format, which
    // shows the refusals come from the game mismatch alone.
    testing::ResultsServer server;
    server.serveAt("/gateway/lottery/getHistoryPageListV1.ashx",
                   testing::fixtureFile("dlt/sporttery/getHistoryPageListV1_page1.json"));
    const auto own = runCommand({STRIKEOUT_CLI, "--db", dlt.path(), "update", "--source",
                                 "sporttery", "--site", server.site()});
    EXPECT_EQ(own.exitCode, 0) << own.err;
    const std::string file = (dlt.folder() / "answer.json").string();
    // The temporary stream is flushed and closed at the end of the statement, before the import
    // runs.
    std::ofstream(file) << testing::fixtureFile("dlt/sporttery/getHistoryPageListV1_page1.json");
    const auto imported =
        runCommand({STRIKEOUT_CLI, "--db", dlt.path(), "import", file, "--format", "sporttery"});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
}

// Every way a draw comes in keeps one rule on its date: a new draw dated before the draw of the
// issue before it, or on the same day (a game draws at most once a day), is not stored, the
// reason names both draws, no newer draw is stored past it, and the command fails.
TEST(DrawDateOrder, EveryWayInRefusesADrawDatedOutOfOrderInBothGames) {
    namespace fs = std::filesystem;
    // One game's setup: the stored history, its newest issue and date, the next issue to enter,
    // and a correctly dated later draw used to show that nothing past a refused draw is stored.
    struct GameCase {
        const Game* game;
        std::vector<Draw> stored;  // newest first
        std::string previous;      // the newest stored issue
        std::string previousDate;
        std::string issue;  // the next issue, and its numbers as add-draw takes them
        std::vector<std::string> numbers;
        std::string nextLine;  // a CSV line of the issue after it, dated correctly
    };
    std::vector<Draw> daletou = testing::realDaletouHistory();
    // Keeps the Daletou draws 26060–26079, so 26079 is the newest stored and 26080 is next.
    std::erase_if(daletou,
                  [](const Draw& draw) { return draw.issue < "26060" || draw.issue >= "26080"; });
    const GameCase games[] = {
        {&kShuangseqiu,
         testing::bundledDraws("2026080", "2026096"),
         "2026096",
         "2026-08-20",
         "2026097",
         {"5", "16", "24", "26", "29", "30", "2"},
         "2026098,2026-08-25,1,5,9,17,30,33,16"},
        {&kDaletou,
         daletou,
         "26079",
         "2026-07-15",
         "26080",
         {"5", "10", "15", "21", "23", "7", "8"},
         "26081,2026-07-20,1,2,3,4,5,1,2"},
    };
    struct DateCase {
        std::string date;  // of the new draw
        std::string why;   // after "期号 ISSUE 的开奖日期 DATE"
    };
    // The source's own answer with the new draw's date changed.
    const auto servedWith = [](const GameCase& game, const std::string& date,
                               testing::ResultsServer& server) {
        // Field 1 of the issue's line is its date, because field 0 is the issue. Only that draw's
        // date changes in the served file.
        if (game.game == &kShuangseqiu) {
            server.serveAt("/ssq_asc.txt",
                           testing::withField(testing::sourceFixture(testing::k17500Tail),
                                              game.issue, 1, date));
            return std::vector<std::string>{"--source", "17500"};
        }
        // The Daletou answer is JSON. The first draw-time field after the issue's own draw-number
        // field is overwritten over its 10 characters (YYYY-MM-DD). No --source is passed, so the
        // database's game picks its own source.
        std::string page = testing::fixtureFile("dlt/sporttery/getHistoryPageListV1_page1.json");
        const std::string field = "\"lotteryDrawTime\": \"";
        const std::size_t at =
            page.find(field, page.find("\"lotteryDrawNum\": \"" + game.issue + "\""));
        page.replace(at + field.size(), 10, date);
        server.serveAt("/gateway/lottery/getHistoryPageListV1.ashx", page);
        return std::vector<std::string>{};
    };
    for (const GameCase& game : games) {
        // Two refused dates: the day before the previous draw and the same day. For example,
        // "2026-08-20" gives "2026-08-" + "19". Each date carries the reason text that follows the
        // issue and date.
        const DateCase dates[] = {
            {game.previousDate.substr(0, 8) +
                 std::to_string(std::stoi(game.previousDate.substr(8)) - 1),
             " 早于上一期 " + game.previous + " 的开奖日期 " + game.previousDate},
            {game.previousDate, " 与上一期 " + game.previous + " 是同一天（每天最多开奖一次）"},
        };
        for (const DateCase& date : dates) {
            const std::string why = "期号 " + game.issue + " 的开奖日期 " + date.date + date.why;
            // Every way in runs with a fresh database, so one refusal cannot affect the next case.
            for (const std::string way : {"import", "update", "add-draw"}) {
                SCOPED_TRACE(std::string(game.game->word) + " " + way + " " + date.date);
                testing::TempDatabase temp(game.stored, *game.game);
                // The test closes its handle so the command works on the file alone. The file is
                // reopened read-only afterwards to check the newest issue.
                temp.db().close();
                std::vector<std::string> arguments = {STRIKEOUT_CLI, "--db", temp.path(), way};
                testing::ResultsServer server;
                const fs::path file = temp.folder() / "draws.csv";
                if (way == "import") {
                    std::string line = game.issue + "," + date.date;
                    for (const std::string& number : game.numbers) {
                        line += "," + number;
                    }
                    // The file holds the refused draw followed by a correctly dated later one. The
                    // later one must not be stored either.
                    std::ofstream(file) << line << "\n" << game.nextLine << "\n";
                    arguments.push_back(file.string());
                } else if (way == "update") {
                    for (const std::string& option : servedWith(game, date.date, server)) {
                        arguments.push_back(option);
                    }
                    arguments.insert(arguments.end(), {"--site", server.site()});
                } else {
                    arguments.insert(arguments.end(), {game.issue, date.date});
                    arguments.insert(arguments.end(), game.numbers.begin(), game.numbers.end());
                }
                const auto run = runCommand(arguments);
                EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
                // The reason may appear on either stream depending on the command, so both are
                // searched together.
                EXPECT_NE((run.out + run.err).find(why), std::string::npos) << run.out << run.err;
                ASSERT_TRUE(temp.db().open(temp.path(), Access::ReadOnly));
                EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), game.previous)
                    << "nothing is stored past the draw refused";
            }
        }
    }
}

// add-draw on an existing issue changes it and prints a different message. A changed draw is
// stored with smallest-first reds, the typed order as its drawn order, and the source manual.
TEST(AddDrawCommand, AddsChangesAndRefusesAsThePageDoes) {
    testing::TempDatabase temp(testing::sampleDraws(1, 2026096));
    const std::string db = temp.path();
    auto add = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026097", "2026-08-22", "9", "3",
                           "1", "22", "30", "12", "5"});
    EXPECT_EQ(add.exitCode, 0) << add.err;
    EXPECT_EQ(add.out, "添加成功\n");
    auto change = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026097", "2026-08-23", "1",
                              "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(change.out, "修改成功\n");
    EXPECT_EQ(
        readDraws(temp.db(), 1).value().front(),
        (Draw{
            "2026097", "2026-08-23", {1, 2, 3, 4, 5, 6}, 7, std::array<int, 6>{1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--with-source", "--last", "1"})
                  .out.rfind("2026097,2026-08-23,1,2,3,4,5,6,7,manual,", 0),
              0u);

    // Non-numeric text and an out-of-range red both exit 1 with the invalid-entry message. Too few
    // numbers is a usage error (exit 2).
    auto bad = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026098", "2026-08-25", "1", "2",
                           "3", "4", "5", "x", "7"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("请输入正确信息"), std::string::npos) << bad.err;
    auto impossible = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026098", "2026-08-25",
                                  "1", "2", "3", "4", "5", "34", "7"});
    EXPECT_EQ(impossible.exitCode, 1);
    EXPECT_NE(impossible.err.find("请输入正确信息"), std::string::npos) << impossible.err;
    EXPECT_EQ(
        runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026098", "2026-08-25", "1"}).exitCode,
        2);
    // An issue far past the newest, dated before it.
    auto early = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026999", "2026-01-01", "1",
                             "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("请输入正确信息：期号 2026999 的开奖日期 2026-01-01 早于上一期 "
                             "2026097 的开奖日期 2026-08-23"),
              std::string::npos)
        << early.err;
    // Only the sample draw and 2026097 are stored; every refused run added nothing.
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).value().size(), 2u);
}

// A draw stored without its drawn order is listed with six empty fields and completed by
// add-draw --drawn-order; a drawn order that is not the six reds is refused.
TEST(AddDrawCommand, CompletesADrawnOrderThatDrawsShowsMissing) {
    // The sample draw has no drawn order. Its date is set so the listing and the add-draw
    // arguments agree.
    std::vector<Draw> stored = testing::sampleDraws(1, 2026096);  // without drawn order
    stored[0].date = "2026-08-20";
    testing::TempDatabase temp(stored);
    const std::string db = temp.path();
    const auto listed = [&] {
        return runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--with-drawn-order", "--last", "1"})
            .out;
    };
    EXPECT_EQ(listed(), "2026096,2026-08-20,1,7,13,19,25,31,1,,,,,,\n");

    // 30 is not one of the six reds, and the reason names the sixth position. Three numbers
    // instead of six is a usage error instead.
    const auto wrong =
        runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026096", "2026-08-20", "1", "7", "13",
                    "19", "25", "31", "1", "--drawn-order", "7,1,13,19,25,30"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("出6 是 30，不是这一期的红球"), std::string::npos) << wrong.err;
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026096", "2026-08-20", "1", "7",
                          "13", "19", "25", "31", "1", "--drawn-order", "7,1,13"})
                  .exitCode,
              2);

    // A full permutation of the reds completes the drawn order of an existing issue and counts as
    // a change.
    const auto completed =
        runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026096", "2026-08-20", "1", "7", "13",
                    "19", "25", "31", "1", "--drawn-order", "31,7,1,25,13,19"});
    EXPECT_EQ(completed.exitCode, 0) << completed.err;
    EXPECT_EQ(completed.out, "修改成功\n");
    EXPECT_EQ(listed(), "2026096,2026-08-20,1,7,13,19,25,31,1,31,7,1,25,13,19\n");
}

// add-draw stores the reds smallest first, as every source does, and the order given as the
// drawn order unless --drawn-order gives another; full-width arguments read as plain ones.
TEST(AddDrawCommand, StoresTheRedsSmallestFirstAndTheOrderGivenAsDrawn) {
    std::vector<Draw> stored = testing::sampleDraws(1, 2026096);
    stored[0].date = "2026-08-20";
    testing::TempDatabase temp(stored);
    const std::string db = temp.path();
    const auto newest = [&] {
        return runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--with-drawn-order", "--last", "1"})
            .out;
    };
    // Typed reds 9 3 1 22 30 12 are stored as 1 3 9 12 22 30. The typed sequence becomes the drawn
    // order.
    auto add = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026097", "2026-08-22", "9", "3",
                           "1", "22", "30", "12", "5"});
    EXPECT_EQ(add.exitCode, 0) << add.err;
    EXPECT_EQ(add.out, "添加成功\n");
    EXPECT_EQ(newest(), "2026097,2026-08-22,1,3,9,12,22,30,5,9,3,1,22,30,12\n");

    // The same issue again, with an explicit drawn order that replaces the typed one. The reds
    // stay sorted.
    auto ordered = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026097", "2026-08-22", "9",
                               "3", "1", "22", "30", "12", "5", "--drawn-order", "30,12,1,9,3,22"});
    EXPECT_EQ(ordered.exitCode, 0) << ordered.err;
    EXPECT_EQ(newest(), "2026097,2026-08-22,1,3,9,12,22,30,5,30,12,1,9,3,22\n");

    // Full-width digits and hyphen are used, and the drawn order is split by a full-width comma,
    // an ideographic comma, an ideographic space and a plain space. It is read as 17,33,5,1,9,30.
    auto wide = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "２０２６０９８",
                            "２０２６－０８－２５", "３３", "１", "１７", "５", "３０", "９",
                            "１６", "--drawn-order", "１７，３３、５　１ ９,３０"});
    EXPECT_EQ(wide.exitCode, 0) << wide.err;
    EXPECT_EQ(newest(), "2026098,2026-08-25,1,5,9,17,30,33,16,17,33,5,1,9,30\n");
    // --last also accepts a full-width digit and lists the two newest draws.
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "draws", "--last", "２"}).out,
              "2026098,2026-08-25,1,5,9,17,30,33,16\n2026097,2026-08-22,1,3,9,12,22,30,5\n");
    // The reason quotes the normalized text '1,2,3', showing the full-width commas were converted
    // before the count of three was refused.
    const auto tooFew = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026098", "2026-08-25",
                                    "1", "2", "3", "4", "5", "6", "7", "--drawn-order", "1，2，3"});
    EXPECT_EQ(tooFew.exitCode, 2);
    EXPECT_NE(tooFew.err.find("'1,2,3' 不是 6 个红球（用逗号隔开）"), std::string::npos)
        << tooFew.err;

    // A file is named as it stands, full-width characters and all.
    temp.db().close();
    // The database is copied under a name with a full-width digit. pathFromUtf8 and utf8FromPath
    // convert between UTF-8 text and a filesystem path, so the tool receives the name unchanged.
    const std::filesystem::path widePath = temp.folder() / pathFromUtf8("库１.db");
    std::filesystem::copy_file(pathFromUtf8(db), widePath);
    const std::string wideName = utf8FromPath(widePath);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", wideName, "draws", "--last", "1"}).out,
              "2026098,2026-08-25,1,5,9,17,30,33,16\n");
}

}  // namespace
}  // namespace strikeout
