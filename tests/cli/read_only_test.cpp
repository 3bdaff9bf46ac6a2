// A database the program may not write still serves every command that only reads, and a command
// that writes says it could not.

#include <filesystem>

#include <gtest/gtest.h>

#include "core/db/formula_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;
namespace fs = std::filesystem;

TEST(ReadOnlyDatabase, ReadingCommandsWorkAndWritingOnesSayTheyCannot) {
    testing::TempDatabase temp(testing::sampleDraws(30, 2020001));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1+红2", "蓝*3"}));
    ASSERT_TRUE(temp.db().makeSingleFile());  // as init leaves it
    temp.db().close();
    const std::string db = temp.path();
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(db, readOnly);
    // The folder keeps its exec bits so the database can still be opened, but no new file, such as
    // a journal, can be created beside it.
    fs::permissions(temp.folder(), readOnly | fs::perms::owner_exec | fs::perms::group_exec |
                                       fs::perms::others_exec);
    // The write time taken now must be unchanged at the end, showing no command touched the file.
    const auto before = fs::last_write_time(db);

    const std::vector<std::vector<std::string>> reading = {
        {"draws", "--last", "3"},
        {"backtest", "红1+红2"},
        {"search", "--issue", "2020030", "--count", "1"},
        {"compute", "--issue", "2020030", "红1+红2"},
        {"hotcold", "--position", "蓝", "--kind", "热"},
        {"strategy", "--targets", "3", "--count", "1"},
        {"mine", "--leaves", "2", "--count", "200", "--holdout", "5"},
    };
    // Every reading command must still exit with code 0 on the read-only file.
    for (const auto& command : reading) {
        std::vector<std::string> arguments{STRIKEOUT_CLI, "--db", db};
        arguments.insert(arguments.end(), command.begin(), command.end());
        auto run = runCommand(arguments, true);
        EXPECT_EQ(run.exitCode, 0) << command.front() << ": " << run.err;
    }

    // add-draw must fail with exit code 1, the program's prefix, and a reason naming missing
    // permission.
    auto add = runCommand({STRIKEOUT_CLI, "--db", db, "add-draw", "2026097", "2026-08-22", "9", "3",
                           "1", "22", "30", "12", "5"},
                          true);
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_NE(add.err.find("strikeout-cli: "), std::string::npos) << add.err;
    EXPECT_NE(add.err.find("不能写入（没有权限）"), std::string::npos) << add.err;
    auto verify = runCommand({STRIKEOUT_CLI, "--db", db, "verify-all"}, true);
    EXPECT_EQ(verify.exitCode, 1);
    // verify-all must fail with exit code 1 without passing on SQLite's no-transaction message.
    EXPECT_EQ(verify.err.find("no transaction is active"), std::string::npos) << verify.err;

    EXPECT_EQ(fs::last_write_time(db), before);
    // Afterwards the folder must hold only the database, with no journal or other file left
    // behind.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(temp.folder()), {}),
              std::vector<fs::path>{db});
    // Giving the folder its rights back lets the temporary folder be removed.
    fs::permissions(temp.folder(), fs::perms::owner_all);
}

}  // namespace
}  // namespace strikeout
