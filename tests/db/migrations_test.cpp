#include "core/db/migrations.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace strikeout
