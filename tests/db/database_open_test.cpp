#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/draw_table.h"
#include "core/db/migrations.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseOpen, AFailedOpenLeavesTheFileAsItWas) {
    auto folder = testing::makeTempFolder();
    const std::string empty = (folder / "empty.db").string();
    std::ofstream{empty};
    const std::string text = (folder / "text.db").string();
    std::ofstream(text) << "not a database at all, but long enough to be read as a header ....";
    const auto textSize = fs::file_size(text);
    for (Access access : {Access::ReadWrite, Access::ReadOnly}) {
        Database db;
        EXPECT_FALSE(db.open(empty, access));
        EXPECT_FALSE(db.open(text, access));
        EXPECT_FALSE(db.isOpen());
    }
    EXPECT_EQ(fs::file_size(empty), 0u);
    EXPECT_EQ(fs::file_size(text), textSize);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder), {}).size(), 2u)
        << "no journal was made";
    fs::remove_all(folder);
}

TEST(DatabaseOpen, ReadOnlyReadsButNeverWrites) {
    testing::TempDatabase temp(testing::sampleDraws(3));
    temp.db().close();
    Database db;
    ASSERT_TRUE(db.open(temp.path(), Access::ReadOnly));
    EXPECT_EQ(readDraws(db, std::nullopt).value(), testing::sampleDraws(3));
    EXPECT_FALSE(insertDraws(db, testing::sampleDraws(1, 2020010)));
    db.close();

    // A file of another version is refused with the reason, and a read-only open changes nothing.
    ASSERT_TRUE(temp.db().open(temp.path()));
    const int newer = latestSchemaVersion() + 1;
    ASSERT_TRUE(temp.db().execute("PRAGMA user_version = " + std::to_string(newer)));
    temp.db().close();
    auto opened = db.open(temp.path(), Access::ReadOnly);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), schemaVersionMismatch(newer));
    EXPECT_NE(opened.error().find("比本程序新"), std::string::npos);
}

}  // namespace
}  // namespace strikeout
