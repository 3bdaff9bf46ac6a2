// A database that cannot be read is an error with SQLite's reason, never an empty history, and a
// file that cannot be read as it stands is never read half-written.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif
#include <unistd.h>

#include "core/db/formula_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;
namespace fs = std::filesystem;

// Runs strikeout-cli on the database file `db` with `command`.
testing::CommandResult cli(const std::string& db, std::vector<std::string> command) {
    // The program path and the --db option go in front, so each command runs on the given file
    // after the global options.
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

// Runs each reading command on db. Each must exit with code 1, carry the expected reason in
// stderr, and show no trace of the empty-history message 没有数据, so a failed read cannot pass for a
// history with no draws.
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
    // Closed before the bytes are changed, so no open connection holds or rewrites the pages being
    // damaged.
    temp.db().close();
    {
        std::fstream file(temp.path(), std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites bytes 5000 through 8999 in place. Every command must then pass on SQLite's
        // "malformed" reason.
        file.seekp(5000);
        const std::string noise(4000, '\x5a');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    expectEveryReadFails(temp.path(), "malformed");
}

TEST(ReadFailure, AFileMissingAColumnIsAnErrorNotAnEmptyHistory) {
    testing::TempDatabase temp(testing::sampleDraws(300, 2020001));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1+红2"}));
    // With the column 出6 gone, each command must name that column in its error rather than read
    // nothing.
    ASSERT_TRUE(temp.db().execute("ALTER TABLE openorder DROP COLUMN 出6"));
    temp.db().close();
    expectEveryReadFails(temp.path(), "出6");
}

// The blue numbers a read that ignores every journal sees.
std::string bluesAsTheFileAloneHasThem(const std::string& path) {
    sqlite3* handle = nullptr;
    // immutable=1 tells SQLite the file cannot change, so it takes no locks and never rolls back a
    // hot journal. The read sees the pages exactly as they lie in the file.
    const std::string uri = "file:" + path + "?immutable=1";
    std::string blues;
    if (sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_exec(
            handle, "SELECT 蓝 FROM openorder ORDER BY 期号 DESC",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += std::string(values[0]) + " ";
                // Returning 0 keeps sqlite3_exec going through every row. Each blue number is
                // appended with a trailing space.
                return 0;
            },
            &blues, nullptr);
    }
    // Closing runs even when the open failed, since sqlite3_open_v2 can hand back a handle then
    // too. The result is then an empty string.
    sqlite3_close(handle);
    return blues;
}

#ifndef _WIN32  // fork, and a named pipe: none on Windows
TEST(ReadFailure, AWriteCutShortIsRolledBackOrRefusedNeverRead) {
    // DELETE journal mode keeps the rollback journal in a separate -journal file, whose size is
    // checked below.
    testing::TempDatabase temp(testing::sampleDraws(3000, 2020001));
    ASSERT_TRUE(temp.db().execute("PRAGMA journal_mode=DELETE"));
    temp.db().close();
    const std::string before = cli(temp.path(), {"draws", "--all"}).out;
    const std::string bluesBefore = bluesAsTheFileAloneHasThem(temp.path());
    // A writer killed in the middle of its transaction, after some changed pages reached the file.
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3* handle = nullptr;
        sqlite3_open(temp.path().c_str(), &handle);
        // cache_size=1 makes SQLite spill changed pages into the database file before any commit.
        // Ending the child with _exit, the transaction still open, leaves a hot journal beside a
        // half-written file.
        sqlite3_exec(handle, "PRAGMA cache_size=1; BEGIN; UPDATE openorder SET 蓝 = 16;", nullptr,
                     nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // A nonempty journal, and raw-file blues that differ from before, prove the cut write reached
    // the file.
    ASSERT_TRUE(fs::file_size(temp.path() + "-journal") > 0);
    ASSERT_NE(bluesAsTheFileAloneHasThem(temp.path()), bluesBefore)
        << "the file holds the cut write";

    // Where nothing may be written the half-written file is not read.
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto folderReadOnly =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // With the file and its folder read-only, the journal can be neither played back nor deleted,
    // so the program can only refuse. The folder keeps its exec bits so the path still resolves.
    fs::permissions(temp.path(), readOnly);
    fs::permissions(temp.folder(), folderReadOnly);
    auto refused = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "draws", "--all"}, true);
    // Write access comes back before the checks, so the rollback read below and the later cleanup
    // can still work if a check fails.
    fs::permissions(temp.folder(), fs::perms::owner_all);
    fs::permissions(temp.path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("上次写入没有完成"), std::string::npos) << refused.err;

    // Elsewhere the cut write is rolled back and the draws read as they were.
    auto read = cli(temp.path(), {"draws", "--all"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(read.out == before);
}
#endif

TEST(ReadFailure, ANewerFileIsRefusedUntouchedAndAnOlderOneIsReadAfterItsUpgrade) {
    testing::TempDatabase temp(testing::sampleDraws(30, 2020001));
    // A user_version above the program's own marks the file as newer than the program.
    ASSERT_TRUE(temp.db().execute("PRAGMA user_version = 99"));
    ASSERT_TRUE(temp.db().makeSingleFile());
    temp.db().close();
    // Reads the whole file as bytes, to prove each refused command left it unchanged.
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string newer = bytesOf(temp.path());
    const std::vector<std::vector<std::string>> writing = {
        {"verify-all"},
        {"add-draw", "2020031", "2020-03-01", "1", "2", "3", "4", "5", "6", "7"},
        {"strategy", "--count", "1"},
        {"draws", "--last", "1"},
    };
    // Every command, the plain draws read included, must fail with exit code 1, say the file is
    // newer, and leave its bytes identical.
    for (const auto& command : writing) {
        const auto run = cli(temp.path(), command);
        EXPECT_EQ(run.exitCode, 1) << command.front() << ": " << run.err;
        EXPECT_NE(run.err.find("比本程序新"), std::string::npos) << command.front() << run.err;
        EXPECT_TRUE(bytesOf(temp.path()) == newer) << command.front() << " changed the file";
    }

    // A file of the version before the last is brought up to date by a command that reads.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(temp.path().c_str(), &handle), SQLITE_OK);
    // user_version 3 and the dropped gs columns make the file look like an older schema, which the
    // reading command must upgrade before it reads.
    sqlite3_exec(
        handle,
        "PRAGMA user_version = 3; ALTER TABLE gs DROP COLUMN added_at;"
        " ALTER TABLE gs DROP COLUMN origin; ALTER TABLE gs DROP COLUMN forward_red_judged;"
        " ALTER TABLE gs DROP COLUMN forward_red_right;"
        " ALTER TABLE gs DROP COLUMN forward_blue_judged;"
        " ALTER TABLE gs DROP COLUMN forward_blue_right;",
        nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    const auto read = cli(temp.path(), {"draws", "--last", "1", "--with-source"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // rfind at position 0 is a starts-with test; the newest of 30 draws from 2020001 is 2020030.
    EXPECT_EQ(read.out.rfind("2020030,", 0), 0u) << read.out;
}

#ifndef _WIN32  // fork, and a named pipe: none on Windows
TEST(ReadFailure, AFolderOrAPipeIsNamedForWhatItIs) {
    const fs::path folder = testing::makeTempFolder();
    fs::create_directory(folder / "folder.db");
    // The folder, the named pipe and a name never created must each fail with exit code 1 and
    // their own message.
    ASSERT_EQ(::mkfifo((folder / "pipe.db").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"folder.db", "是文件夹"}, {"pipe.db", "不是普通文件"}, {"none.db", "找不到"}};
    for (const auto& c : cases) {
        const auto run = cli((folder / c.name).string(), {"draws", "--last", "1"});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    }
    fs::remove_all(folder);
}
#endif

}  // namespace
}  // namespace strikeout
