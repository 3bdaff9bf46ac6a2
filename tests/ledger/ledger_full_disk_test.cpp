// ledger add on a full disk, from each write point on (the database's opening among them): the
// command stores nothing or everything, and a failure exits 3, as the help says.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/ledger/ledger_check.h"
#include "tests/support/full_disk.h"
#include "tests/support/run_in_process.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::FullDisk;

std::size_t rowsIn(const std::string& path) {
    Database db;
    if (!db.open(path, Access::ReadOnly)) {
        return 999;
    }
    auto checked = readCheckedLedger(db);
    EXPECT_TRUE(checked && checked->findings.whole())
        << (checked ? ledgerFindingsText(checked->findings) : checked.error());
    return checked ? checked->findings.rows : 999;
}

std::string folderOf(const testing::TempDatabase& temp) {
    return std::filesystem::canonical(temp.folder()).string();
}

TEST(LedgerFullDisk, AddStoresNothingAndExits3) {
    const auto fresh = [] {
        auto temp = std::make_unique<testing::TempDatabase>(testing::sampleDraws(5));
        // Closed as the program leaves it: no journal beside it, so the opening makes one.
        temp->db().close();
        return temp;
    };
    const auto add = [](const testing::TempDatabase& temp) {
        return testing::runInProcess({"--db", temp.path(), "ledger", "add", "--issue", "2020006",
                                      "01 02 03 04 05 06+07", "01 02 03 04 05 08+07"});
    };
    testing::FullDiskGuard guard;
    auto temp = fresh();
    FullDisk::arm(folderOf(*temp), 0);
    ASSERT_EQ(add(*temp).exitCode, 0);
    const long long points = FullDisk::points();
    FullDisk::disarm();
    ASSERT_GT(points, 2);
    int failed = 0;
    for (long long k = 1; k <= points; ++k) {
        SCOPED_TRACE("full from point " + std::to_string(k));
        temp = fresh();
        FullDisk::arm(folderOf(*temp), k);
        const auto run = add(*temp);
        FullDisk::disarm();
        const std::size_t rows = rowsIn(temp->path());
        if (run.exitCode == 0) {
            EXPECT_EQ(rows, 2U);
            continue;
        }
        ++failed;
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.err.rfind("strikeout-cli: ", 0), 0U) << run.err;
        EXPECT_TRUE(rows == 0 || rows == 2) << rows;
    }
    EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace strikeout
