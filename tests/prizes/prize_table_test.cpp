#include "core/db/prize_table.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/db/migrations.h"
#include "core/db/prize_csv.h"
#include "core/db/query.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

DrawPrizes sampleRow() {
    DrawPrizes row;
    row.issue = "2026014";
    row.sales = 386492580;
    row.pool = 2876368081;
    row.grades = {{{17, 5882352},
                   {201, 299554},
                   {1062, 3000},
                   {61368, 200},
                   {1232531, 10},
                   {7893509, 5},
                   {9373173, 5}}};
    row.source = "17500";
    row.readAt = "2026-03-01 12:00:00";
    return row;
}

TEST(PrizeTable, RowsComeBackAsStoredWithUnknownApartFromZero) {
    TempDatabase temp;
    DrawPrizes full = sampleRow();
    DrawPrizes sparse;
    sparse.issue = "2004001";
    sparse.sales = 66703336;
    sparse.grades[0] = {0, std::nullopt};  // nobody won: no amount
    sparse.grades[2] = {233, 3000};
    sparse.source = "17500";  // sales known, pool and most grades unknown, no read time
    ASSERT_TRUE(storePrizes(temp.db(), {full, sparse}));

    EXPECT_EQ(readPrizes(temp.db(), "2026014").value(), full);
    EXPECT_EQ(readPrizes(temp.db(), "2004001").value(), sparse);
    EXPECT_EQ(readPrizes(temp.db(), "2003001").value(), std::nullopt) << "no row: no prize data";
    {
        Query nulls(temp.db(),
                    "SELECT count1, amount1 IS NULL, pool IS NULL, read_at IS NULL FROM prizes "
                    "WHERE 期号 = '2004001'");
        ASSERT_TRUE(*nulls.next());
        EXPECT_EQ(nulls.type(0), ColumnType::Integer);
        EXPECT_EQ(nulls.integer(0), 0);
        EXPECT_EQ(nulls.integer(1), 1);
        EXPECT_EQ(nulls.integer(2), 1);
        EXPECT_EQ(nulls.integer(3), 1);
    }

    // A row stored again replaces the old one; all rows come back by issue.
    full.grades[1].count = 202;
    ASSERT_TRUE(storePrizes(temp.db(), {full}));
    const auto all = readAllPrizes(temp.db()).value();
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all.at("2026014"), full);
    EXPECT_EQ(all.at("2004001"), sparse);
}

TEST(PrizeTable, AFailedRowStoresNothing) {
    TempDatabase temp;
    ASSERT_TRUE(
        temp.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON prizes WHEN NEW.期号 = 'bad' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DrawPrizes bad = sampleRow();
    bad.issue = "bad";
    const Status stored = storePrizes(temp.db(), {sampleRow(), bad});
    ASSERT_FALSE(stored);
    EXPECT_NE(stored.error().find("bad"), std::string::npos) << stored.error();
    EXPECT_TRUE(readAllPrizes(temp.db()).value().empty());
}

TEST(PrizeTable, AFileOfVersionFiveGainsTheTableAndKeepsItsDraws) {
    TempDatabase temp(testing::sampleDraws(3, 2026001));
    // Version 5 is the newest schema without the prize table.
    ASSERT_TRUE(temp.db().execute("DROP TABLE prizes"));
    ASSERT_TRUE(temp.db().execute("PRAGMA user_version = 5"));
    temp.db().close();

    Database db;
    ASSERT_TRUE(db.open(temp.path(), Access::ReadOnly).error().find("比本程序旧") !=
                std::string::npos)
        << "a read-only open does not upgrade";
    db.close();
    ASSERT_TRUE(db.open(temp.path()));
    EXPECT_EQ(schemaVersion(db).value(), latestSchemaVersion());
    EXPECT_EQ(readDraws(db, std::nullopt).value(), testing::sampleDraws(3, 2026001));
    EXPECT_TRUE(readAllPrizes(db).value().empty());
    ASSERT_TRUE(storePrizes(db, {sampleRow()}));
    EXPECT_EQ(readPrizes(db, "2026014").value(), sampleRow());
}

TEST(PrizeCsv, TheBundledFileReadsWithEveryDrawOnce) {
    const auto rows = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    ASSERT_TRUE(rows) << rows.error();
    // Every bundled draw but those of 2003 (2003001–2003089), which have no prize data.
    ASSERT_EQ(rows->size(), 3404U);
    EXPECT_EQ(rows->front().issue, "2026096");
    EXPECT_EQ(rows->back().issue, "2004001");
}

TEST(PrizeCsv, ABadLineIsRefusedWithItsNumber) {
    const std::string header =
        "issue,sales,pool,count1,amount1,count2,amount2,count3,amount3,count4,amount4,count5,"
        "amount5,count6,amount6,count7,amount7,source\n";
    // The bundled row of 2026014 (grade 7 paid), and the same line with one field changed.
    const std::string good =
        "2026014,386492580,2876368081,17,5882352,201,299554,1062,3000,61368,200,1232531,10,"
        "7893509,5,9373173,5,cwl\n";
    auto withField = [&good](int field, const std::string& text) {
        std::size_t start = 0;
        for (int f = 0; f < field; ++f) {
            start = good.find(',', start) + 1;
        }
        std::string line = good;
        line.replace(start, line.find(',', start) - start, text);
        return line;
    };
    struct Case {
        std::string text;
        std::string error;  // empty: read
    } cases[] = {
        {header + good, ""},
        {"\xEF\xBB\xBF" + header + "2026014,,,,,,,,,,,,,,,,,17500\r\n", ""},
        {header, ""},
        {"", "第 1 行：表头不是"},
        {"issue,sales\n" + good, "第 1 行：表头不是"},
        {header + good + "2026015,1,2,3\n", "第 3 行：应有 18 项，实有 4 项"},
        {header + "202601" + good.substr(7), "第 2 行：期号"},
        {header + withField(2, "-2"), "第 2 行：第 3 项“-2”不是整数"},
        {header + withField(16, "1.5"), "第 2 行：第 17 项“1.5”不是整数"},
        {header + withField(17, ""), "第 2 行：没有来源"},
        // A line ending "\r\r\n" would leave a carriage return in the source.
        {header + "2026014,,,,,,,,,,,,,,,,,17500\r\r\n", "第 2 行：来源“17500\\x0D”含有控制字符"},
        {header + good + good, "第 3 行：期号 2026014 出现两次"},
        // Values no draw can have paid.
        {header + withField(3, "999999999999999"),
         "第 2 行：第 4 项“999999999999999”多于售出的注数"},
        {header + withField(2, "100000000001"), "第 2 行：第 3 项“100000000001”超出合理范围"},
        {header + withField(8, "2999"), "第 2 行：第 9 项“2999”不是规定的奖金"},
        {header + withField(4, "0"), "第 2 行：第 5 项“0”超出合理范围"},
        {header + withField(4, "100000001"), "第 2 行：第 5 项“100000001”超出合理范围"},
        {header + withField(3, "0"), "第 2 行：第 5 项“5882352”无人中奖却有奖金"},
        // Without sales a count is judged against the sane range only.
        {header + withField(1, ""), ""},
    };
    for (const Case& c : cases) {
        const auto rows = parsePrizeCsv(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(rows) << c.text << rows.error();
        } else {
            ASSERT_FALSE(rows) << c.text;
            EXPECT_EQ(rows.error().rfind(c.error, 0), 0U) << rows.error();
        }
    }
    const auto read = parsePrizeCsv(header + good).value();
    ASSERT_EQ(read.size(), 1U);
    EXPECT_EQ(read[0].grade(7).amount, 5);
    EXPECT_EQ(read[0].pool, 2876368081);
    EXPECT_EQ(read[0].source, "cwl");
}

}  // namespace
}  // namespace strikeout
