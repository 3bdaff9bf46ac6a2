#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

class InitCommandTest : public ::testing::Test {
protected:
    InitCommandTest() : folder_(testing::makeTempFolder()) {}
    ~InitCommandTest() override { std::filesystem::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(InitCommandTest, LoadsTheRealHistoryAndListsTheNewestDraws) {
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init", "--history",
                            STRIKEOUT_DATA "/ssq_history.csv", "--formulas",
                            STRIKEOUT_DATA "/starter_formulas.txt"});
    ASSERT_EQ(init.exitCode, 0) << init.err;

    Database db;
    ASSERT_TRUE(db.open(path("x.db")));
    EXPECT_EQ(readDraws(db, std::nullopt).size(), 3493u);
    EXPECT_EQ(formulaTexts(db).size(), 38u);

    auto draws = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--last", "3"});
    EXPECT_EQ(draws.exitCode, 0);
    EXPECT_EQ(draws.out,
              "2026096,2026-08-20,1,4,16,22,26,31,4\n"
              "2026095,2026-08-18,4,6,14,21,22,33,16\n"
              "2026094,2026-08-16,6,13,15,17,24,25,1\n");
    auto sourced =
        runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--with-source", "--all"});
    EXPECT_EQ(sourced.out.rfind("2026096,2026-08-20,1,4,16,22,26,31,4,bundled,", 0), 0u);
    EXPECT_EQ(std::count(sourced.out.begin(), sourced.out.end(), '\n'), 3493);
    EXPECT_EQ(sourced.out.find(",,"), std::string::npos) << "every bundled draw says so";

    auto again = runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "init"});
    EXPECT_EQ(again.exitCode, 1) << "an existing file is never replaced without --force";
}

TEST_F(InitCommandTest, ABadLineIsReportedAndLeavesNoFile) {
    std::ofstream(path("bad.csv")) << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                      "2026002,2026-01-03,1,2,3,4,5,6,7\n"
                                      "2026001,2026-01-01,1,2,3,4,5,6,0\n";
    auto init = runCommand({STRIKEOUT_CLI, "--db", path("y.db"), "init", "--history",
                            path("bad.csv"), "--formulas", STRIKEOUT_DATA "/starter_formulas.txt"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_NE(init.err.find("line 3: blue '0'"), std::string::npos) << init.err;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find("y.db"), std::string::npos) << entry.path();
    }
}

TEST_F(InitCommandTest, UsageErrorsExitWithTwo) {
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", path("x.db"), "draws", "--bogus"}).exitCode, 2);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI}).exitCode, 2);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "draws", "--help"}).exitCode, 0);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", path("none.db"), "draws"}).exitCode, 1);
}

}  // namespace
}  // namespace strikeout
