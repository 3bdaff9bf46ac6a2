// Which database strikeout-cli uses without --db, and its version. The program is copied into a
// fresh folder tree so that "beside the program" and the bundled files are the test's own.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;
using testing::runCommand;

#ifdef _WIN32
// Windows' C library names them its own way.
int setenv(const char* name, const char* value, int) {
    // The third argument is ignored because _putenv_s overwrites any existing value; the child
    // started by runCommand inherits the changed environment.
    return _putenv_s(name, value);
}
int unsetenv(const char* name) {
    // With an empty value _putenv_s removes the variable, so this plays the part of unsetenv.
    return _putenv_s(name, "");
}
#endif

// Three draws, newest first; init should report them as "开奖记录 3 期", and draws --last 2 prints the
// first two rows in this order.
constexpr const char* kThreeDraws =
    "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
    "2026003,2026-01-06,3,8,13,18,23,28,3\n"
    "2026002,2026-01-04,2,7,12,17,22,27,2\n"
    "2026001,2026-01-01,1,6,11,16,21,26,1\n";

class DatabaseLocationTest : public ::testing::Test {
protected:
    // Builds root_/bin holding a copy of the program and root_/share/strikeout holding the bundled
    // files, so ../share/strikeout seen from the copy stays inside the test's own tree.
    DatabaseLocationTest() : root_(testing::makeTempFolder()) {
        fs::create_directories(root_ / "bin");
        fs::copy_file(STRIKEOUT_CLI, cli_);
        fs::create_directories(root_ / "share" / "strikeout");
        // Two formula lines, which init reports as "已验证公式 2 个"; the drawn-order file covers only
        // 2026003.
        std::ofstream(root_ / "share" / "strikeout" / "ssq_history.csv") << kThreeDraws;
        std::ofstream(root_ / "share" / "strikeout" / "starter_formulas.txt") << "红1+蓝\n红2*2\n";
        std::ofstream(root_ / "share" / "strikeout" / "ssq_history_drawn_order.csv")
            << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
               "2026003,2026-01-06,28,3,23,8,18,13,3\n";
        // Saves XDG_DATA_HOME for the destructor, then points it at root_/xdg, which does not
        // exist yet, so any user database lands in this tree and its absence can be checked.
        const char* old = std::getenv("XDG_DATA_HOME");
        oldXdg_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (root_ / "xdg").string().c_str(), 1);
    }
    // The variable is put back before the tree is deleted, so later tests in this process see the
    // environment they started with.
    ~DatabaseLocationTest() override {
        if (oldXdg_) {
            setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(root_);
    }
    // Arguments are taken by value so the copy's path can be put first; every call runs the copy
    // under root_/bin, not STRIKEOUT_CLI itself.
    testing::CommandResult cli(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), cli_.string());
        return runCommand(arguments);
    }

    fs::path root_;
    // This initialiser runs after root_ is set only because root_ is declared first; reordering
    // the fields would build cli_ from an empty path.
    fs::path cli_ = root_ / "bin" / "strikeout-cli";
    std::optional<std::string> oldXdg_;
};

TEST_F(DatabaseLocationTest, WithoutDbInitCreatesTheUserDatabaseAndEveryCommandUsesIt) {
    const fs::path userDb = root_ / "xdg" / "strikeout" / "Database1.db";
    // Before any init there is no database at either location, so draws exits 1 and its error
    // names the init command.
    auto before = cli({"draws"});
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_NE(before.err.find("strikeout-cli init"), std::string::npos) << before.err;

    auto init = cli({"init"});  // the bundled files are found in ../share/strikeout
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_TRUE(fs::is_regular_file(userDb));
    EXPECT_NE(init.out.find("开奖记录 3 期，已验证公式 2 个"), std::string::npos) << init.out;

    auto draws = cli({"draws", "--last", "2"});
    EXPECT_EQ(draws.exitCode, 0) << draws.err;
    EXPECT_EQ(draws.out,
              "2026003,2026-01-06,3,8,13,18,23,28,3\n"
              "2026002,2026-01-04,2,7,12,17,22,27,2\n");
    EXPECT_EQ(cli({"init"}).exitCode, 1) << "the user database is not replaced without --force";
    // 2026002 has no drawn order in the bundled file: it makes no call for 出1.
    auto ordered = cli({"backtest", "出1"});
    EXPECT_EQ(ordered.exitCode, 0) << ordered.out << ordered.err;
    // 2026002 has no drawn order, so compute prints only an empty line, exits 1 and names the
    // formula with its reason on stderr.
    auto lacking = cli({"compute", "--page", "red", "--issue", "2026002", "出1"});
    EXPECT_EQ(lacking.exitCode, 1);
    EXPECT_EQ(lacking.out, "\n");
    EXPECT_NE(lacking.err.find("出1\t期号 2026002 没有出球顺序，公式在这一期不给出号码"),
              std::string::npos)
        << lacking.err;
    // The drawn-order row for 2026003 begins with 28, and that is what 出1 yields.
    auto newest = cli({"compute", "--page", "red", "--issue", "2026003", "出1"});
    EXPECT_EQ(newest.exitCode, 0) << newest.err;
    EXPECT_EQ(newest.out, "28,\n");
}

TEST_F(DatabaseLocationTest, ADatabaseBesideTheProgramIsUsedAndDbOverridesBoth) {
    // The portable file beside the program holds one draw, 2025150; other.db is built from the
    // bundled files and so holds 2026003 as its newest.
    std::ofstream(root_ / "one.csv") << "issue,date,r1,r2,r3,r4,r5,r6,blue\n"
                                        "2025150,2025-12-30,4,9,14,19,24,29,4\n";
    const std::string portable = (root_ / "bin" / "Database1.db").string();
    ASSERT_EQ(cli({"--db", portable, "init", "--history", (root_ / "one.csv").string()}).exitCode,
              0);
    ASSERT_EQ(cli({"--db", (root_ / "other.db").string(), "init"}).exitCode, 0);

    // Without --db the file beside the program is chosen over the XDG location.
    EXPECT_EQ(cli({"draws"}).out, "2025150,2025-12-30,4,9,14,19,24,29,4\n");
    EXPECT_EQ(cli({"--db", (root_ / "other.db").string(), "draws", "--last", "1"}).out,
              "2026003,2026-01-06,3,8,13,18,23,28,3\n");
    EXPECT_EQ(cli({"init"}).exitCode, 1) << "init without --db targets the portable file";
    // The XDG folder was never created, because the portable file took precedence for every
    // command that had no --db.
    EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(DatabaseLocationTest, WithoutBundledFilesInitAsksForThem) {
    if (fs::exists("/usr/share/strikeout/ssq_history.csv")) {
        GTEST_SKIP() << "an installed copy of the bundled files would be found instead";
    }
    // With share removed no bundled history is found; --formulas /dev/null supplies the formulas,
    // so only the history is missing.
    fs::remove_all(root_ / "share");
    auto init = cli({"--db", (root_ / "x.db").string(), "init", "--formulas", "/dev/null"});
    EXPECT_EQ(init.exitCode, 1);
    EXPECT_NE(init.err.find("请用 --history FILE 指定"), std::string::npos) << init.err;
    // The refused init leaves no database file behind.
    EXPECT_FALSE(fs::exists(root_ / "x.db"));
}

// Runs the built program directly rather than a copy; the GUI check is compiled only when
// STRIKEOUT_GUI is defined, and the expected text is joined with STRIKEOUT_VERSION at compile
// time.
TEST(ProgramVersion, BothProgramsPrintIt) {
    auto cli = runCommand({STRIKEOUT_CLI, "--version"});
    EXPECT_EQ(cli.exitCode, 0);
    EXPECT_EQ(cli.out, "strikeout-cli " STRIKEOUT_VERSION "\n");
#ifdef STRIKEOUT_GUI
    auto gui = runCommand({STRIKEOUT_GUI, "--version"});
    EXPECT_EQ(gui.exitCode, 0);
    EXPECT_EQ(gui.out, "strikeout " STRIKEOUT_VERSION "\n");
#endif
}

}  // namespace
}  // namespace strikeout
