// verify-all on a full disk: every write point made to fail in turn. Nothing may be stored, the
// exit code must be the one of a storage failure (never the one of a rejected formula), and
// result lines already printed must be said not to be stored.

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cli/run_cli.h"
#include "core/db/database.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/run_in_process.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::Fault;
using testing::FaultVfs;

using testing::CliRun;
using testing::runInProcess;

// The statistics stored in gs, one row a line.
std::string storedStatistics(const std::string& path) {
    // Opens read-only and lists every column of every gs row in id order, writing a NULL as NULL
    // and ending each value with a comma. If the open or the prepare fails, the text stays empty.
    sqlite3* handle = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT * FROM gs ORDER BY id", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* value =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                    text += value != nullptr ? value : "NULL";
                    text += ',';
                }
                text += '\n';
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return text;
}

class StorageFailureTest : public ::testing::Test {
protected:
    // The fault VFS is installed once for the whole suite, and the busy timeout is cut to 20 ms;
    // teardown sets 5000 ms back.
    static void SetUpTestSuite() {
        FaultVfs::install();
        Database::setBusyTimeoutMs(20);
    }
    static void TearDownTestSuite() { Database::setBusyTimeoutMs(5000); }
};

TEST_F(StorageFailureTest, VerifyAllOnAFullDiskStoresNothingAndSaysSo) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "lines");
        testing::FaultVfsGuard guard;
        // Builds a new 30-draw database with four formulas on each call, so every faulted run
        // starts from the same stored statistics.
        const auto fresh = [] {
            auto temp = std::make_unique<testing::TempDatabase>(testing::plainDraws(30));
            // "1/0" is rejected: a clean run exits 1, the code a storage failure must not take.
            EXPECT_TRUE(testing::insertLibrary(temp->db(), {{"20"}, {"1"}, {"1/0"}, {"红1+蓝"}}));
            temp->db().close();
            return temp;
        };
        std::vector<std::string> arguments = {"verify-all", "--full", "--threads", "1"};
        if (json) {
            arguments.push_back("--json");
        }
        const auto with = [&](const testing::TempDatabase& temp) {
            std::vector<std::string> all = {"--db", temp.path()};
            all.insert(all.end(), arguments.begin(), arguments.end());
            return all;
        };
        auto temp = fresh();
        const std::string before = storedStatistics(temp->path());
        // Armed at point 0, no write fails, so the run completes while FaultVfs counts its write
        // points. This run's output and stored statistics are the reference.
        FaultVfs::arm(0, Fault::Full);
        const CliRun clean = runInProcess(with(*temp));
        const long long points = FaultVfs::points();
        FaultVfs::disarm();
        ASSERT_EQ(clean.exitCode, 1) << clean.err;
        const std::string after = storedStatistics(temp->path());
        ASSERT_NE(before, after);
        ASSERT_GT(points, 0);

        long long failures = 0;
        // Each write point k, from 1 to the count, fails in its own run on a fresh database.
        for (long long k = 1; k <= points; ++k) {
            SCOPED_TRACE("fault at point " + std::to_string(k));
            temp = fresh();
            FaultVfs::arm(k, Fault::Full);
            const CliRun run = runInProcess(with(*temp));
            FaultVfs::disarm();
            const std::string now = storedStatistics(temp->path());
            // The same exit code as the clean run means the fault struck after the commit. The
            // stored statistics and the output must then match the clean run.
            if (run.exitCode == clean.exitCode) {
                EXPECT_EQ(now, after) << "the fault struck after the commit";
                EXPECT_EQ(run.out, clean.out);
                continue;
            }
            ++failures;
            // Otherwise the run must exit with code 3, leave gs exactly as before, and name the
            // full disk on stderr.
            EXPECT_EQ(run.exitCode, 3) << run.err;
            EXPECT_EQ(now, before);
            EXPECT_NE(run.err.find("strikeout-cli: 统计结果没有存入数据库：磁盘已满"),
                      std::string::npos)
                << run.err;
            const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
            // In JSON mode nothing may be printed. In line mode the printed lines must be counted
            // in the message: 2 printed lines need 上面列出的 2 条结果都没有存入.
            if (json) {
                EXPECT_EQ(run.out, "") << "a report of statistics that were not stored";
            } else if (lines > 0) {
                EXPECT_NE(
                    run.err.find("；上面列出的 " + std::to_string(lines) + " 条结果都没有存入"),
                    std::string::npos)
                    << run.err;
            }
        }
        // At least one write point must fall before the commit, so the failure path is really
        // exercised.
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
}  // namespace strikeout
