// A database that cannot be read is an error with SQLite's reason, never an empty history, and a
// file that cannot be read as it stands is never read half-written.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/db/formula_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;
namespace fs = std::filesystem;

// Runs strikeout-cli on the database file `db` with `command`.
testing::CommandResult cli(const std::string& db, std::vector<std::string> command) {
    command.insert(command.begin(), {STRIKEOUT_CLI, "--db", db});
    return runCommand(command);
}

// Every command that reads the draws, on a history of 2020001..2020300.
const std::vector<std::vector<std::string>> kReadingCommands = {
    {"draws", "--last", "1"},
    {"compute", "--issue", "2020300", "红1+红2"},
    {"backtest", "红1+红2"},
    {"verify-all"},
    {"search", "--issue", "2020300", "--count", "1"},
};

void expectEveryReadFails(const std::string& db, const std::string& reason) {
    for (const auto& command : kReadingCommands) {
        const auto run = cli(db, command);
        EXPECT_EQ(run.exitCode, 1) << command.front() << ": " << run.out << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << command.front() << ": " << run.err;
        EXPECT_EQ(run.err.find("没有数据"), std::string::npos)
            << command.front() << ": " << run.err;
    }
}

TEST(ReadFailure, ADamagedFileIsAnErrorNotAnEmptyHistory) {
    testing::TempDatabase temp(testing::sampleDraws(300, 2020001));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1+红2"}));
    temp.db().close();
    {
        std::fstream file(temp.path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(5000);
        const std::string noise(4000, '\x5a');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    expectEveryReadFails(temp.path(), "malformed");
}

TEST(ReadFailure, AFileMissingAColumnIsAnErrorNotAnEmptyHistory) {
    testing::TempDatabase temp(testing::sampleDraws(300, 2020001));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1+红2"}));
    ASSERT_TRUE(temp.db().execute("ALTER TABLE openorder DROP COLUMN 出6"));
    temp.db().close();
    expectEveryReadFails(temp.path(), "出6");
}

}  // namespace
}  // namespace strikeout
