#include "core/db/record_set.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

class RecordSetTest : public ::testing::Test {
protected:
    RecordSetTest() : temp_(testing::sampleDraws(3)), records_(temp_.db()) {
        temp_.db().execute("INSERT INTO gs (公式, 准确率) VALUES ('红1+1', 81.25)");
    }
    TempDatabase temp_;
    RecordSet records_;
};

TEST_F(RecordSetTest, RowCountIsMinusOneUnlessAQueryIsOpen) {
    EXPECT_EQ(records_.rowCount(), -1);
    ASSERT_TRUE(records_.open("SELECT * FROM openorder"));
    EXPECT_EQ(records_.rowCount(), 3);
    records_.close();
    EXPECT_EQ(records_.rowCount(), -1);
    ASSERT_TRUE(records_.open("SELECT * FROM openorder WHERE 期号 = ?", {std::string("none")}));
    EXPECT_EQ(records_.rowCount(), 0);
    EXPECT_FALSE(records_.open("SELECT nonsense FROM openorder"));
    EXPECT_EQ(records_.rowCount(), -1);
}

TEST_F(RecordSetTest, ReadRulesFollowTheStoredType) {
    ASSERT_TRUE(records_.open(
        "SELECT 红1, abs(红1 + 0.5) AS 值, 期号, NULL AS 空, 准确率, 最高连错 FROM openorder, gs "
        "ORDER BY 期号 DESC"));
    std::string text = "before";
    double real = -1;
    std::int32_t integer = -1;

    struct Case {
        const char* column;
        bool asText, asReal, asInteger;
        const char* text;
    };
    const Case cases[] = {
        {"红1", true, false, true, "11"},          // integer column: decimal, never a real
        {"值", true, true, false, "11.50000000"},  // computed real: eight decimals
        {"期号", true, false, false, "2020003"},   // text as stored
        {"空", true, false, false, ""},            // NULL reads as ""
        {"准确率", true, true, false, "81.25000000"},
        {"最高连错", true, false, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        text = "before";
        real = -1;
        integer = -1;
        EXPECT_EQ(records_.readText(c.column, text), c.asText);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(records_.readReal(c.column, real), c.asReal);
        EXPECT_EQ(records_.readInteger(c.column, integer), c.asInteger);
        if (!c.asReal) {
            EXPECT_EQ(real, -1) << "a failed read leaves the target unchanged";
        }
        if (!c.asInteger) {
            EXPECT_EQ(integer, -1);
        }
    }
    EXPECT_TRUE(records_.readInteger(0, integer));
    EXPECT_EQ(integer, 11);
    text = "kept";
    EXPECT_FALSE(records_.readText("不存在", text));
    EXPECT_FALSE(records_.readText(99, text));
    EXPECT_EQ(text, "kept");
}

TEST_F(RecordSetTest, ReadsFailAfterTheLastRowAndOnAClosedDatabase) {
    ASSERT_TRUE(records_.open("SELECT 期号 FROM openorder ORDER BY 期号 DESC"));
    std::string issue;
    for (int i = 0; i < records_.rowCount(); ++i) {
        records_.next();
    }
    EXPECT_FALSE(records_.readText("期号", issue));

    Database closed;
    RecordSet none(closed);
    EXPECT_FALSE(none.open("SELECT 1"));
    EXPECT_EQ(none.rowCount(), -1);
    EXPECT_FALSE(closed.execute("DELETE FROM openorder"));
}

TEST(DatabaseOpen, NeverCreatesAFileAndRefusesWhatIsNotOurs) {
    auto folder = testing::makeTempFolder();
    Database db;
    EXPECT_FALSE(db.open((folder / "missing.db").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.db"));

    std::ofstream(folder / "junk.db") << "not a database at all, just some text";
    EXPECT_FALSE(db.open((folder / "junk.db").string()));
    EXPECT_FALSE(db.isOpen());
    std::filesystem::remove_all(folder);
}

TEST(DatabaseOpen, DrawsVersionMovesOnEveryChangeToTheDraws) {
    TempDatabase temp(testing::sampleDraws(2));
    Database& db = temp.db();
    auto before = db.drawsVersion();
    db.execute("UPDATE gs SET 准确率 = 1");
    EXPECT_EQ(db.drawsVersion(), before);
    db.execute("DELETE FROM openorder WHERE 期号 = ?", {std::string("2020001")});
    EXPECT_GT(db.drawsVersion(), before);
}

}  // namespace
}  // namespace strikeout
