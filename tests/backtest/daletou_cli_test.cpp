// Calls for the coming draw on 大乐透's history folded into its numbers; a blue class mode and
// names it lacks refused on the command line.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/history_csv.h"
#include "core/history/draw_history.h"
#include "core/prediction/result_computation.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

TEST(DaletouCalls, ComputedCallsFoldIntoTheGamesNumbers) {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou).value();
    std::reverse(draws.begin(), draws.end());
    const DrawHistory history(draws, kDaletou);
    ASSERT_EQ(history.issue(0), "26093");
    // 26093: 08 10 22 26 29 + 03 10. 后1+后2 = 13 calls back 1 (front 13); 前1+前5 = 37 calls
    // front 2; 后2*3 = 30 calls back 6 and front 30.
    const auto call = [&history](Ball ball, const char* formula,
                                 BlueMode mode = BlueMode::SingleNumber) {
        return resultToken(ball, formula, history, "26093", mode, FormulaKind::Number);
    };
    EXPECT_EQ(call(Ball::Blue, "后1+后2"), "1");
    EXPECT_EQ(call(Ball::Red, "后1+后2"), "13");
    EXPECT_EQ(call(Ball::Red, "前1+前5"), "2");
    EXPECT_EQ(call(Ball::Blue, "后2*3"), "6");
    EXPECT_EQ(call(Ball::Red, "后2*3"), "30");
    // A name the game lacks makes no call; nor does a class of two back numbers.
    EXPECT_EQ(call(Ball::Red, "红6+1"), std::nullopt);
    EXPECT_EQ(call(Ball::Blue, "后1", BlueMode::Parity), std::nullopt);
}

TEST(DaletouCalls, TheCommandLineRefusesWhatTheGameCannotJudge) {
    const auto folder = testing::makeTempFolder();
    const std::string db = (folder / "d.db").string();
    ASSERT_EQ(runCommand({STRIKEOUT_CLI, "--game", "dlt", "--db", db, "init"}).exitCode, 0);
    // Two back numbers: no odd/even or small/big call.
    const std::vector<std::vector<std::string>> commands = {
        {"strategy", "--count", "2"},
        {"mine", "--leaves", "1", "--count", "10"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> arguments = {STRIKEOUT_CLI, "--db",   db,    "--page",
                                              "blue",        "--mode", "单双"};
        arguments.insert(arguments.begin() + 3, command.front());
        arguments.insert(arguments.end(), command.begin() + 1, command.end());
        auto refused = runCommand(arguments);
        EXPECT_EQ(refused.exitCode, 2) << refused.out;
        EXPECT_NE(refused.err.find("后区开出两个号码，不能按单双或大小判断"), std::string::npos)
            << refused.err;
    }
    // Mining tries the game's own names, never 红6 or 蓝, which 大乐透 lacks.
    auto mined = runCommand({STRIKEOUT_CLI, "--db", db, "mine", "--leaves", "1", "--count", "10"});
    EXPECT_EQ(mined.exitCode, 0) << mined.err;
    EXPECT_EQ(mined.out.find("红6"), std::string::npos) << mined.out;
    // A back-test line names the game's sides.
    auto line = runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "后1+后2"});
    EXPECT_EQ(line.exitCode, 0) << line.err;
    EXPECT_EQ(line.out.rfind("后1+后2\t前区 准确率 ", 0), 0u) << line.out;
    EXPECT_NE(line.out.find("\t后区 准确率 "), std::string::npos) << line.out;
    std::filesystem::remove_all(folder);
}

// Without --accuracy a search keeps the formulas above the game's chance accuracy: 30/35 of a
// front kill (85.71), not the first game's 27/33 (81.81).
TEST(DaletouCalls, TheDefaultThresholdIsTheGamesChance) {
    testing::TempDatabase temp(testing::realDaletouHistory(), kDaletou);
    ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"前1+1", 83}, {"前2+2", 86}, {"后1+3", 90}}));
    const auto searched = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "search", "--issue",
                                      "26093", "--count", "1", "--json"});
    ASSERT_EQ(searched.exitCode, 0) << searched.err;
    EXPECT_EQ(searched.out.rfind("{\"candidates\": 2,", 0), 0U) << searched.out;
}

}  // namespace
}  // namespace strikeout
