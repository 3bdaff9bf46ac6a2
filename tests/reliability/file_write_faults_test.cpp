// Every file the program writes, with the disk full from each write point on in turn: the old
// file stays byte for byte, nothing else is left beside it, and the failure names the file.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/prediction/formula_list_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/run_in_process.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;
using testing::FullDisk;

// A write of `target`: whether it succeeded, and what it said.
struct Outcome {
    bool ok = false;
    std::string said;
};

struct Scenario {
    const char* name;
    std::function<Outcome(const fs::path& target)> write;
};

class FileWriteFaultsTest : public ::testing::Test {
protected:
    void check(const Scenario& scenario) {
        SCOPED_TRACE(scenario.name);
        testing::FullDiskGuard guard;
        const fs::path target = folder_ / "目标.txt";
        // An older file of the same kind, larger than some of the new ones.
        const std::string old = "01 02 03 04 05 06+07\r\n" + std::string(70'000, '#');
        const auto fresh = [&] {
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            std::ofstream(target, std::ios::binary) << old;
        };
        fresh();
        FullDisk::arm(folder_.string(), 0);
        const Outcome clean = scenario.write(target);
        const long long points = FullDisk::points();
        FullDisk::disarm();
        ASSERT_TRUE(clean.ok) << clean.said;
        const std::string written = testing::fileContents(target);
        ASSERT_NE(written, old);
        ASSERT_GT(points, 0);

        long long failures = 0;
        for (long long k = 1; k <= points; ++k) {
            SCOPED_TRACE("full from point " + std::to_string(k) + " of " + std::to_string(points));
            fresh();
            FullDisk::arm(folder_.string(), k);
            const Outcome run = scenario.write(target);
            FullDisk::disarm();
            EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder_), {}),
                      std::vector<fs::path>{target})
                << "left beside the file";
            if (run.ok) {
                EXPECT_EQ(testing::fileContents(target), written)
                    << "a success must have written everything";
                continue;
            }
            ++failures;
            EXPECT_TRUE(testing::fileContents(target) == old) << "the old file was touched";
            EXPECT_NE(run.said.find("无法写入文件 " + target.string() + "：磁盘已满"),
                      std::string::npos)
                << run.said;
        }
        EXPECT_GE(failures, points - 2);
    }

    void TearDown() override {
        fs::remove_all(folder_);
        fs::remove_all(database_.folder());
    }

    fs::path folder_ = fs::canonical(testing::makeTempFolder());
    testing::TempDatabase database_{testing::sampleDraws(40)};
};

Outcome cli(std::vector<std::string> arguments) {
    const testing::CliRun run = testing::runInProcess(std::move(arguments));
    return {run.exitCode == 0, run.err};
}

TEST_F(FileWriteFaultsTest, TicketsOut) {
    database_.db().close();
    check({"tickets --out", [&](const fs::path& target) {
               return cli({"--db", database_.path(), "tickets", "--numbers", "1-12", "--blue",
                           "1-8", "--out", target.string()});
           }});
}

TEST_F(FileWriteFaultsTest, MineShardOut) {
    database_.db().close();
    check({"mine --part --out", [&](const fs::path& target) {
               return cli({"--db", database_.path(), "mine", "--part", "1/2", "--leaves", "2",
                           "--count", "200", "--holdout", "5", "--out", target.string()});
           }});
}

TEST_F(FileWriteFaultsTest, FormulaListExport) {
    std::vector<ListRow> rows;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back({"红" + std::to_string(i % 6 + 1) + "+" + std::to_string(i), "81.81", "3"});
    }
    check({"formula list", [&](const fs::path& target) {
               const Status written = writeFormulaListFile(target.string(), rows);
               return Outcome{written.ok(), written ? "" : written.error()};
           }});
}

}  // namespace
}  // namespace strikeout
