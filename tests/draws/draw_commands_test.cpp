#include <filesystem>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "tests/draws/results_server.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

TEST(UpdateCommand, PrintsProgressOnStderrAndTheCountOnStdout) {
    testing::ResultsServer server;
    server.serve(1, testing::fixturePage("list_1.html"));
    testing::TempDatabase temp;
    auto first =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "开奖记录更新完成！共更新 20 条\n");
    EXPECT_EQ(first.err, "开始读取最新开奖结果....\n开始更新数据库....\n");
    EXPECT_EQ(latestIssues(temp.db(), 1), std::vector<std::string>{"2017018"});

    // Page 1 no longer holds 2017018 and page 2 is missing: the history cannot be completed.
    server.serve(1, testing::fixturePage("list_3.html"));
    auto gap = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    EXPECT_EQ(gap.exitCode, 1);
    EXPECT_EQ(gap.out, "开奖记录更新完成！共更新 20 条（第 2 页没有开奖记录，已停止读取）\n");
    EXPECT_NE(gap.err.find("已读取：40条"), std::string::npos) << gap.err;

    EXPECT_EQ(
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--max-pages", "0"}).exitCode, 1);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--pages", "3"}).exitCode,
              2);
}

TEST(UpdateCommand, AReadOnlyFileStoresNothingAndFails) {
    testing::ResultsServer server;
    server.serve(1, testing::fixturePage("list_1.html"));
    testing::TempDatabase temp;
    temp.db().close();
    namespace fs = std::filesystem;
    fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(temp.folder(), fs::perms::all);
    auto update =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()}, true);
    EXPECT_EQ(update.exitCode, 1);
    EXPECT_NE(update.err.find("strikeout-cli: 更新失败，开奖记录未存入数据库："), std::string::npos)
        << update.err;
    EXPECT_EQ(update.out, "");
    ASSERT_TRUE(temp.db().open(temp.path(), Access::ReadOnly));
    EXPECT_TRUE(readDraws(temp.db(), std::nullopt).empty());
}

TEST(UpdateCommand, ImpossibleDrawsAreCountedOnStandardError) {
    testing::ResultsServer server;
    std::string page = testing::fixturePage("list_1.html");
    page.replace(page.find("<em>09</em>"), 11, "<em>17</em>");
    server.serve(1, page);
    testing::TempDatabase temp;
    auto update =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "update", "--site", server.site()});
    EXPECT_EQ(update.exitCode, 0) << update.err;
    EXPECT_EQ(update.out, "开奖记录更新完成！共更新 19 条，跳过 1 条无效记录\n");
    EXPECT_NE(update.err.find("\n跳过 1 条无效记录\n"), std::string::npos) << update.err;
}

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
        readDraws(temp.db(), 1).front(),
        (Draw{
            "2026097", "2026-08-23", {1, 2, 3, 4, 5, 6}, 7, std::array<int, 6>{1, 2, 3, 4, 5, 6}}));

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
    EXPECT_EQ(readDraws(temp.db(), std::nullopt).size(), 2u);
}

}  // namespace
}  // namespace strikeout
