#include "core/db/migrations.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/db/draw_table.h"
#include "core/db/query.h"
#include "core/db/record_set.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

TEST(SchemaVersion, NewFileIsAtTheLatestVersionAndReopensUnchanged) {
    TempDatabase temp;
    auto version = schemaVersion(temp.db());
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(*version, latestSchemaVersion());
    Database again;
    ASSERT_TRUE(again.open(temp.path()));
    EXPECT_EQ(*schemaVersion(again), latestSchemaVersion());
}

TEST(SchemaVersion, AFileOfVersionZeroGainsTheDrawnOrderColumns) {
    const auto folder = testing::makeTempFolder();
    const std::string path = (folder / "old.db").string();
    {
        // The two tables as the first version of the program made them.
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
        const char* schema =
            "CREATE TABLE openorder (id INTEGER PRIMARY KEY AUTOINCREMENT, 期号 TEXT NOT NULL "
            "UNIQUE, 开奖日期 TEXT, 红1 INTEGER, 红2 INTEGER, 红3 INTEGER, 红4 INTEGER, 红5 "
            "INTEGER, 红6 INTEGER, 蓝 INTEGER);"
            "CREATE TABLE gs (id INTEGER PRIMARY KEY AUTOINCREMENT, 公式 TEXT NOT NULL UNIQUE);"
            "INSERT INTO openorder (期号, 开奖日期, 红1, 红2, 红3, 红4, 红5, 红6, 蓝) VALUES "
            "('2026001', '2026-01-01', 1, 2, 3, 4, 5, 6, 7);";
        ASSERT_EQ(sqlite3_exec(handle, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    Database db;
    ASSERT_TRUE(db.open(path));
    EXPECT_EQ(*schemaVersion(db), latestSchemaVersion());
    auto draws = readDraws(db, std::nullopt).value();
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_EQ(draws[0].drawnOrder, std::nullopt) << "an old draw has no drawn order";
    Draw ordered = testing::sampleDraws(1, 2026002)[0];
    ordered.drawnOrder = std::array<int, 6>{9, 8, 7, 6, 5, 4};
    ASSERT_TRUE(insertDraws(db, {ordered}));
    EXPECT_EQ(readDraws(db, 1).value().front(), ordered);
    db.close();
    std::filesystem::remove_all(folder);
}

TEST(SchemaVersion, FileFromANewerProgramIsRefused) {
    TempDatabase temp;
    int newer = latestSchemaVersion() + 1;
    ASSERT_TRUE(temp.db().execute("PRAGMA user_version = " + std::to_string(newer)));
    temp.db().close();
    Database db;
    auto opened = db.open(temp.path());
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("比本程序新"), std::string::npos) << opened.error();
}

TEST(SchemaVersion, FileOfVersionZeroGainsTheVerificationState) {
    const auto folder = testing::makeTempFolder();
    const std::string path = (folder / "old.db").string();
    {
        // The two base tables as the first version wrote them, with one verified formula.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "CREATE TABLE openorder (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "期号 TEXT NOT NULL UNIQUE, 开奖日期 TEXT, 红1 INTEGER, 红2 INTEGER, "
                         "红3 INTEGER, 红4 INTEGER, 红5 INTEGER, 红6 INTEGER, 蓝 INTEGER);"
                         "CREATE TABLE gs (id INTEGER PRIMARY KEY AUTOINCREMENT, 公式 TEXT "
                         "NOT NULL UNIQUE, 准确率 REAL DEFAULT 0, 最高连错 INTEGER DEFAULT 0, "
                         "最高连对 INTEGER DEFAULT 0, 当前连错 INTEGER DEFAULT 0, 当前连对 "
                         "INTEGER DEFAULT 0, zql REAL DEFAULT 0, zglc INTEGER DEFAULT 0, "
                         "zgld INTEGER DEFAULT 0, dqlc INTEGER DEFAULT 0, dqld INTEGER "
                         "DEFAULT 0);"
                         "INSERT INTO gs (公式, 准确率) VALUES ('红1', 81.25);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    Database db;
    ASSERT_TRUE(db.open(path));
    EXPECT_EQ(*schemaVersion(db), latestSchemaVersion());
    RecordSet row(db);
    ASSERT_TRUE(row.open("SELECT 准确率, red_judged, verified_through FROM gs"));
    double accuracy = 0;
    std::string through = "x";
    ASSERT_TRUE(row.readReal(0, accuracy));
    EXPECT_EQ(accuracy, 81.25);  // kept; not current until verified
    ASSERT_TRUE(row.readText(2, through));
    EXPECT_EQ(through, "");
    {
        // The issue it was added at is unknown, so it has no forward record; nor was it mined.
        Query forward(
            db, "SELECT added_at IS NULL, origin IS NULL, forward_red_judged IS NULL FROM gs");
        auto read = forward.next();
        ASSERT_TRUE(read && *read);
        EXPECT_EQ(forward.integer(0), 1);
        EXPECT_EQ(forward.integer(1), 1);
        EXPECT_EQ(forward.integer(2), 1);
    }
    db.close();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace strikeout
