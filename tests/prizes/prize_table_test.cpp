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

// 大乐透's file: nine grades and the 追加 of grades 1 and 2, five-digit issues, each row judged by
// the rule of its issue. Real rows of the bundled file: 26087 (seven grades, rich tier) and
// 26013 (nine grades); the others change one field of them.
TEST(PrizeCsv, ADaletouFileHoldsNineGradesAndTheAddOns) {
    std::string header = "issue,sales,pool";
    for (int g = 1; g <= 9; ++g) {
        header += ",count" + std::to_string(g) + ",amount" + std::to_string(g);
    }
    header += ",addon_count1,addon_amount1,addon_count2,addon_amount2,source\n";
    const std::string seven =
        "26087,306098479,768406559,9,6547013,172,82652,1692,6666,22409,380,85514,200,837692,18,"
        "8145266,7,,,,,2,5237610,33,66122,sporttery\n";
    const std::string nine =
        "26013,350779828,782886373,10,6149358,409,26110,1185,10000,1635,3000,39581,300,32863,200,"
        "117292,100,1090299,15,10225722,5,0,,94,20888,sporttery\n";
    auto withField = [](const std::string& line, int field, const std::string& text) {
        std::size_t start = 0;
        for (int f = 0; f < field; ++f) {
            start = line.find(',', start) + 1;
        }
        std::string changed = line;
        changed.replace(start, changed.find(',', start) - start, text);
        return changed;
    };
    const struct {
        std::string text;
        std::string error;  // empty: read
    } cases[] = {
        {header + seven + nine, ""},
        {"issue,sales,pool,count1,amount1,count2,amount2,count3,amount3,count4,amount4,count5,"
         "amount5,count6,amount6,count7,amount7,source\n" +
             seven,
         "第 1 行：表头不是 " + header.substr(0, header.size() - 1)},
        {header + "20" + seven, "第 2 行：期号“2026087”不是 5 位数字"},
        {header + "26087,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,sporttery\n",
         "第 2 行：应有 26 项，实有 18 项"},
        {header + withField(seven, 8, "10000"), "第 2 行：第 9 项“10000”不是规定的奖金"},
        {header + withField(nine, 8, "5000"), "第 2 行：第 9 项“5000”不是规定的奖金"},
        {header + withField(seven, 17, "5"), "第 2 行：第 18 项“5”该期没有这个奖级"},
        {header + withField(seven, 24, "82652"), "第 2 行：第 25 项“82652”不是该奖级奖金的 80%"},
        {header + withField(nine, 22, "7"), "第 2 行：第 23 项“7”无人中奖却有奖金"},
    };
    for (const auto& c : cases) {
        const auto rows = parsePrizeCsv(c.text, kDaletou);
        if (c.error.empty()) {
            EXPECT_TRUE(rows) << c.text << rows.error();
        } else {
            ASSERT_FALSE(rows) << c.text;
            EXPECT_EQ(rows.error(), c.error);
        }
    }
    const auto read = parsePrizeCsv(header + seven + nine, kDaletou).value();
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].grade(3).amount, 6666);
    EXPECT_EQ(read[0].addOn[1], (GradePrize{33, 66122}));
    EXPECT_EQ(read[1].grade(9), (GradePrize{10225722, 5}));
    EXPECT_EQ(read[1].addOn[0], (GradePrize{0, std::nullopt}));
    // A 大乐透 file is no 双色球 file.
    EXPECT_FALSE(parsePrizeCsv(header + seven));
}

}  // namespace
}  // namespace strikeout
