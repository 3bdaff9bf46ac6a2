// What a newcomer meets at the command line: options where they are typed, the output of one
// command read by another, a word when there is nothing to do, and help without type noise.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/db/formula_table.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// Runs the command-line program as a separate process through runCommand and checks its exit code,
// standard output and standard error. Each test builds its own temporary database from sample,
// plain or real draws, so no test depends on another. The tests cover where options may be typed,
// the "--" end mark, feeding the draws listing back through import, the notice when verify-all has
// nothing to do, line ends, Chinese messages, help text, and --threads leaving results unchanged.
TEST(CommandLine, TheDatabaseOptionIsTakenAfterTheSubcommandToo) {
    testing::TempDatabase temp(testing::sampleDraws(5));
    // The same command with --db before the subcommand is the reference, and the run with it after
    // must match that output byte for byte.
    const auto before = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "draws", "--last", "1"});
    const auto after = runCommand({STRIKEOUT_CLI, "draws", "--db", temp.path(), "--last", "1"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    // rfind from position 0 checks only a prefix: the single row printed by --last 1 must start
    // with issue 2020005.
    EXPECT_EQ(after.out.rfind("2020005,", 0), 0u) << after.out;
}

// "--" ends the options: every word after it is a formula or a positional value, even one that
// looks like an option.
TEST(CommandLine, TwoDashesEndTheOptionsOfEveryCommand) {
    testing::TempDatabase temp(testing::plainDraws(12));
    const std::string db = temp.path();
    // This reference run has no mark, and every later run in this test must reproduce its output
    // exactly.
    const auto plain = runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "--json", "红1+3", "蓝"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto ended =
        runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "--json", "--", "红1+3", "蓝"});
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_EQ(ended.out, plain.out);
    // Words before and after the mark are taken in order.
    const auto split =
        runCommand({STRIKEOUT_CLI, "backtest", "--db", db, "--json", "红1+3", "--", "蓝"});
    // Here the mark comes after the first formula, so the option before it still applies and the
    // formulas on both sides are joined in order.
    EXPECT_EQ(split.out, plain.out) << split.err;

    // After the mark a word like an option is a formula: rejected as one, not as an option.
    const auto dashed = runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "--", "--json"});
    // Exit 1 rather than the usage code 2, with no "not expected" text, shows the word reached
    // formula parsing instead of the option parser.
    EXPECT_EQ(dashed.exitCode, 1) << dashed.err;
    EXPECT_EQ(dashed.err.find("not expected"), std::string::npos) << dashed.err;
    const auto leading =
        runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2020012", "--", "-红1"});
    EXPECT_EQ(leading.exitCode, 0) << leading.err;
    // Without the mark the leading-dash word must give the same output, so it is already read as a
    // formula there.
    EXPECT_EQ(leading.out,
              runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2020012", "-红1"}).out);

    // Commands with positional values keep the mark too.
    const auto stats = runCommand({STRIKEOUT_CLI, "stats", "--", "5,12,5,"});
    // stats takes a positional value and no database, and the mark must leave that value
    // unchanged.
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_EQ(stats.out, runCommand({STRIKEOUT_CLI, "stats", "5,12,5,"}).out);
    // A mark with nothing after it leaves the formulas missing: a usage error.
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "--"}).exitCode, 2);
}

TEST(CommandLine, WhatDrawsPrintsIsImportedWithoutNamingTheFormat) {
    // Real draws: each a day of its own, as a draw's date must be.
    const std::vector<Draw> real = testing::realHistory();
    // full holds the first five real draws and older holds only indices 2 to 4, so importing the
    // full listing adds exactly the two it lacks.
    testing::TempDatabase full(std::vector<Draw>(real.begin(), real.begin() + 5));
    testing::TempDatabase older(std::vector<Draw>(real.begin() + 2, real.begin() + 5));
    const auto listed = runCommand({STRIKEOUT_CLI, "--db", full.path(), "draws", "--all"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::string file = (older.folder() / "draws.csv").string();
    // No format option is given to import, so the listing must be readable exactly as draws
    // printed it.
    std::ofstream(file) << listed.out;

    const auto imported = runCommand({STRIKEOUT_CLI, "--db", older.path(), "import", file});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    // The message must report 5 rows read and 2 added, matching the databases built above.
    EXPECT_EQ(imported.out, "导入完成：读取 5 条，新增 2 条（来源：文件（CSV））\n");
    // After import, older must list exactly what full listed, with no row changed or duplicated.
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", older.path(), "draws", "--all"}).out, listed.out);
}

TEST(CommandLine, VerifyAllOnACurrentLibrarySaysSoOnStandardError) {
    testing::TempDatabase temp(testing::plainDraws(12));
    ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"20"}, {"红1+5"}}));
    const std::string db = temp.path();
    // The first run brings the two-formula library up to date, so only the second run meets
    // nothing to do.
    ASSERT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "verify-all"}).exitCode, 0);

    const auto plain = runCommand({STRIKEOUT_CLI, "--db", db, "verify-all"});
    EXPECT_EQ(plain.exitCode, 0);
    // With nothing to do, standard output stays empty (an empty JSON array under --json) and the
    // notice counting both formulas goes to standard error only.
    EXPECT_EQ(plain.out, "");
    EXPECT_NE(plain.err.find("公式库中的 2 个公式都已是最新"), std::string::npos) << plain.err;
    const auto json = runCommand({STRIKEOUT_CLI, "--db", db, "verify-all", "--json"});
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_NE(json.err.find("公式库中的 2 个公式都已是最新"), std::string::npos) << json.err;
}

TEST(CommandLine, EveryOutputEndsWithALineEnd) {
    for (const char* text : {"3,3,3,", "5,12,5,"}) {
        const auto stats = runCommand({STRIKEOUT_CLI, "stats", text});
        EXPECT_EQ(stats.exitCode, 0);
        // The output must end in a CRLF pair exactly once; the second check rules out a doubled
        // line end.
        EXPECT_TRUE(stats.out.ends_with("\r\n")) << stats.out;
        EXPECT_FALSE(stats.out.ends_with("\r\n\r\n")) << "one line end, not two";
    }
}

TEST(CommandLine, OurOwnMessagesAreChinese) {
    testing::TempDatabase temp(testing::sampleDraws(5));
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"init"}, "已经存在；加 --force 才会替换"},
        {{"draws", "--last", "x"}, "'x' 不是 0 到 1000000000 的整数"},
        {{"bogus"}, "没有子命令 'bogus'"},
    };
    for (const auto& c : cases) {
        // Every case runs against the same five-draw database, which is why init fails: the file
        // already exists.
        std::vector<std::string> arguments = {STRIKEOUT_CLI, "--db", temp.path()};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const auto result = runCommand(arguments);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    const auto missing =
        runCommand({STRIKEOUT_CLI, "--db", (temp.folder() / "none.db").string(), "draws"});
    // For a database path that does not exist, the English wording must be absent and the Chinese
    // message present.
    EXPECT_EQ(missing.err.find("no database"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("找不到数据库文件"), std::string::npos) << missing.err;
}

TEST(CommandLine, HelpNamesPlaceholdersDefaultsAndAnExample) {
    // The main help must show the --db placeholder and the description of exit code 3.
    const auto main = runCommand({STRIKEOUT_CLI, "--help"});
    EXPECT_NE(main.out.find("--db FILE"), std::string::npos) << main.out;
    EXPECT_NE(main.out.find("3 nothing was stored"), std::string::npos) << main.out;
    for (const char* command :
         {"init", "draws", "backtest", "verify-all", "update", "import", "add-draw", "hotcold",
          "search", "compute", "stats", "strategy", "mine"}) {
        SCOPED_TRACE(command);
        const auto help = runCommand({STRIKEOUT_CLI, command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        // Each of these words is type or flag noise that no subcommand's help may contain.
        for (const char* noise : {"INT", "TEXT", "Excludes", "REQUIRED", ":{", "HELP"}) {
            EXPECT_EQ(help.out.find(noise), std::string::npos) << noise << '\n' << help.out;
        }
        // Each help must hold an example line that starts with the program name and the command.
        EXPECT_NE(help.out.find("Example:\n  strikeout-cli " + std::string(command)),
                  std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find("--db FILE"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("Exit codes:"), std::string::npos) << help.out;
    }
    // The draws help must name its count placeholder and the default of 10.
    EXPECT_NE(runCommand({STRIKEOUT_CLI, "draws", "--help"}).out.find("--last N"),
              std::string::npos);
    EXPECT_NE(runCommand({STRIKEOUT_CLI, "draws", "--help"}).out.find("(default 10)"),
              std::string::npos);
    for (const char* command : {"compute", "backtest"}) {
        const auto help = runCommand({STRIKEOUT_CLI, command, "--help"});
        // Both commands that take formulas show them as a repeated positional after the options.
        EXPECT_NE(help.out.find(std::string(command) + " [OPTIONS] FORMULA..."), std::string::npos)
            << help.out;
    }
}

// --threads has one meaning wherever it is taken: the threads at work at once, 0 for one per
// core; the results do not depend on it.
TEST(CommandLine, ThreadsMeanTheSameInEveryCommand) {
    for (const char* command : {"verify-all", "strategy", "mine"}) {
        const auto help = runCommand({STRIKEOUT_CLI, command, "--help"});
        EXPECT_NE(help.out.find("threads at work at once (0: one per core)"), std::string::npos)
            << command << '\n'
            << help.out;
    }
    testing::TempDatabase temp(testing::realHistory());
    // Five formulas over the real history give strategy enough work to spread across threads.
    ASSERT_TRUE(
        insertNewFormulas(temp.db(), {"红1+红2", "蓝*3", "红6-红1", "abs(19-蓝)", "出2+7"}));
    std::string first;
    for (const char* threads : {"1", "2", "0"}) {
        SCOPED_TRACE(threads);
        const auto result =
            runCommand({STRIKEOUT_CLI, "--db", temp.path(), "strategy", "--targets", "30",
                        "--count", "1", "--accuracy", "70", "--threads", threads});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The output from 1 thread is the reference, and the runs with 2 and with 0 (one per core)
        // must equal it.
        if (first.empty()) {
            first = result.out;
        }
        EXPECT_EQ(result.out, first);
    }
}

}  // namespace
}  // namespace strikeout
