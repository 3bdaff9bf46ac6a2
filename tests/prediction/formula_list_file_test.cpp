#include "core/prediction/formula_list_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/common/formula_with_kind.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FormulaListFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testing::makeTempFolder(); }
    void TearDown() override { fs::remove_all(folder_); }
    std::string file(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST(ExportFileName, AppendsTxtUnlessTheNameEndsInIt) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"list", "list.txt"},     {"list.TXT", "list.TXT"}, {"a.txt.bak", "a.txt.bak.txt"},
                 {"公式.Txt", "公式.Txt"}, {"txt", "txt.txt"},       {"公式", "公式.txt"}};
    for (const auto& c : cases) {
        EXPECT_EQ(exportFileName(c.chosen), c.written);
    }
}

TEST(FormulaListText, ParsesLinesAndFields) {
    const struct {
        const char* text;
        std::vector<ListRow> rows;
    } cases[] = {
        {"", {}},
        {"a|b|\r\n", {{"a", "b"}}},
        {"a||c\r\nd|\r\n", {{"a", "", "c"}, {"d"}}},
        // An empty line is skipped; a bare line feed or carriage return ends a line too.
        {"a|\r\n\r\nb|\r\n", {{"a"}, {"b"}}},
        {"a|1|\nb|2|\n", {{"a", "1"}, {"b", "2"}}},
        {"a|1|\rb|2|\r", {{"a", "1"}, {"b", "2"}}},
        {"a|\n\r\r\nb|\r\rc", {{"a"}, {"b"}, {"c"}}},
        {"x|y", {{"x", "y"}}},
        {"|a|\r\n", {{"", "a"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseFormulaList(c.text), c.rows) << c.text;
    }
}

TEST(FormulaWithKind, TheLastWordNamesTheKindWhenItIsAKindName) {
    constexpr FormulaKind number = FormulaKind::Number;
    constexpr FormulaKind tail = FormulaKind::Tail;
    constexpr FormulaKind pick = FormulaKind::Pick;
    const struct {
        std::string_view text;
        std::string_view formula;
        FormulaKind kind;
    } cases[] = {
        {"蓝*2+3 杀尾", "蓝*2+3", tail},
        {"红1+红2 mod 7 定胆", "红1+红2 mod 7", pick},
        {"abs(红1-红6) 杀号", "abs(红1-红6)", number},
        // Any run of spaces, tabs or ideographic spaces before or after the name.
        {"蓝*2+3\t 杀尾 ", "蓝*2+3", tail},
        {"蓝*2+3\xE3\x80\x80杀尾", "蓝*2+3", tail},
        // No kind name: the text is the formula, untouched.
        {"红1+红2 mod 7", "红1+红2 mod 7", number},
        {"蓝*2+3 ", "蓝*2+3 ", number},
        {"", "", number},
        // A name joined to the formula, or with no formula before it, is no kind.
        {"蓝*2+3杀尾", "蓝*2+3杀尾", number},
        {"杀尾", "杀尾", number},
        {" 定胆", " 定胆", number},
        {"蓝*2+3 杀尾尾", "蓝*2+3 杀尾尾", number},
        // Only the last word counts.
        {"蓝 杀尾 定胆", "蓝 杀尾", pick},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitKindName(c.text), (FormulaWithKind{c.formula, c.kind})) << c.text;
    }
    EXPECT_EQ(withKindName("蓝*2+3", tail), "蓝*2+3 杀尾");
    EXPECT_EQ(withKindName("蓝*2+3", pick), "蓝*2+3 定胆");
    EXPECT_EQ(withKindName("蓝*2+3", number), "蓝*2+3");
}

TEST_F(FormulaListFileTest, WritesGbkBytesWithABarAfterEveryFieldAndCrLfAfterEveryLine) {
    const std::vector<ListRow> rows = {{"红1+红2 mod 7", "81.81", "3", "9", "0", "2"},
                                       {"abs(蓝-红6)", "100", "0", "12", "0", "7"}};
    ASSERT_TRUE(writeFormulaListFile(file("list.txt"), rows));
    EXPECT_EQ(fileBytes(folder_ / "list.txt"),
              "\xBA\xEC"
              "1+\xBA\xEC"
              "2 mod 7|81.81|3|9|0|2|\r\n"
              "abs(\xC0\xB6-\xBA\xEC"
              "6)|100|0|12|0|7|\r\n");
    EXPECT_EQ(*readFormulaListFile(file("list.txt")), rows);
}

TEST_F(FormulaListFileTest, TailKillsAndPicksCarryTheirKindNameAfterTheFormula) {
    const std::vector<KindedRow> rows = {
        {{"蓝*2+3", "75", "4", "20", "0", "3"}, FormulaKind::Tail},
        {{"红1+红2 mod 7", "81.81", "3", "9", "0", "2"}, FormulaKind::Number},
        {{"蓝*2+3", "6.25", "80", "2", "5", "0"}, FormulaKind::Pick},
    };
    std::vector<ListRow> written;
    for (const KindedRow& row : rows) {
        written.push_back(listFileRow(row));
    }
    ASSERT_TRUE(writeFormulaListFile(file("kinds.txt"), written));
    // 杀尾 is C9 B1 CE B2 and 定胆 B6 A8 B5 A8 in GBK; a number kill's line is as it always was.
    EXPECT_EQ(fileBytes(folder_ / "kinds.txt"),
              "\xC0\xB6*2+3 \xC9\xB1\xCE\xB2|75|4|20|0|3|\r\n"
              "\xBA\xEC"
              "1+\xBA\xEC"
              "2 mod 7|81.81|3|9|0|2|\r\n"
              "\xC0\xB6*2+3 \xB6\xA8\xB5\xA8|6.25|80|2|5|0|\r\n");

    // Read back: the same text under two kinds is two formulas; each imports once, and a line
    // that repeats one of them (with its kind) or names a kind with no formula is passed over.
    auto read = readFormulaListFile(file("kinds.txt"));
    ASSERT_TRUE(read);
    read->push_back({"蓝*2+3  杀尾", "1"});
    read->push_back({"杀尾", "1"});
    const ListImport import = importableRows(std::move(*read), {});
    EXPECT_EQ(import.rows, rows);
    EXPECT_EQ(import.duplicates, 1);
    EXPECT_EQ(import.notFormulas, 1);

    // What the list holds already is compared by text and kind.
    const ListImport again = importableRows(written, {"蓝*2+3", "红1+红2 mod 7 定胆"});
    EXPECT_EQ(again.rows, (std::vector<KindedRow>{rows[0], rows[1], rows[2]}));
    const ListImport twice = importableRows(written, {"蓝*2+3 杀尾", "红1+红2 mod 7"});
    EXPECT_EQ(twice.rows, (std::vector<KindedRow>{rows[2]}));
    EXPECT_EQ(twice.duplicates, 2);
}

TEST_F(FormulaListFileTest, ReadingStopsAtNulOrEndOfFileMark) {
    writeBytes(folder_ / "a.txt", std::string("\xBA\xEC"
                                              "1|\r\nb|\x1A"
                                              "c|\r\n",
                                              14));
    EXPECT_EQ(*readFormulaListFile(file("a.txt")), (std::vector<ListRow>{{"红1"}, {"b"}}));
    writeBytes(folder_ / "b.txt", std::string("x|\0y|\r\n", 7));
    EXPECT_EQ(*readFormulaListFile(file("b.txt")), (std::vector<ListRow>{{"x"}}));
}

TEST_F(FormulaListFileTest, LinesEndedByLineFeedsOrCarriageReturnsAreRead) {
    writeBytes(folder_ / "lf.txt",
               "\xBA\xEC"
               "1|81.81|\n"
               "\xC0\xB6|100|\n");
    writeBytes(folder_ / "cr.txt",
               "\xBA\xEC"
               "1|81.81|\r"
               "\xC0\xB6|100|\r");
    const std::vector<ListRow> rows = {{"红1", "81.81"}, {"蓝", "100"}};
    EXPECT_EQ(*readFormulaListFile(file("lf.txt")), rows);
    EXPECT_EQ(*readFormulaListFile(file("cr.txt")), rows);
}

TEST_F(FormulaListFileTest, UnreadableFilesAddNothingAndSayWhy) {
    EXPECT_FALSE(readFormulaListFile(file("missing.txt")));
    EXPECT_FALSE(readFormulaListFile(folder_.string()));
    const struct {
        std::string_view bytes;
        const char* error;
    } cases[] = {
        {"a|\r\n\xFF\xFF|\r\n", "第 2 行不是 GBK 文字"},
        // A UTF-8 file: 红 is E7 BA A2, not a GBK sequence.
        {"x|\n\n\xE7\xBA\xA2"
         "1|\n",
         "第 3 行不是 GBK 文字"},
        {"ok|\r\xBA\r", "第 2 行不是 GBK 文字"},
    };
    for (const auto& c : cases) {
        writeBytes(folder_ / "bad.txt", c.bytes);
        auto rows = readFormulaListFile(file("bad.txt"));
        ASSERT_FALSE(rows) << c.bytes;
        EXPECT_EQ(rows.error(), "无法读取文件 " + file("bad.txt") + "：" + c.error);
    }
}

TEST_F(FormulaListFileTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    writeBytes(folder_ / "old.txt", "old|\r\n");
    // A cell with no GBK form fails before the file is opened.
    EXPECT_FALSE(writeFormulaListFile(file("old.txt"), {{"\xF0\x9F\x98\x80"}}));
    EXPECT_EQ(fileBytes(folder_ / "old.txt"), "old|\r\n");
    EXPECT_FALSE(writeFormulaListFile(file("no/such/folder/x.txt"), {{"a"}}));
    // The superuser writes any file; on Windows the mark is the file's read-only attribute.
#ifdef _WIN32
    const bool mayWriteAnyFile = false;
#else
    const bool mayWriteAnyFile = ::geteuid() == 0;
#endif
    if (!mayWriteAnyFile) {
        fs::permissions(folder_ / "old.txt", fs::perms::owner_read);
        EXPECT_FALSE(writeFormulaListFile(file("old.txt"), {{"a"}}));
        EXPECT_EQ(fileBytes(folder_ / "old.txt"), "old|\r\n");
        // Windows removes no read-only file.
        fs::permissions(folder_ / "old.txt", fs::perms::owner_all);
    }
}

TEST_F(FormulaListFileTest, NoRowsWriteAnEmptyFile) {
    writeBytes(folder_ / "e.txt", "old|\r\n");
    ASSERT_TRUE(writeFormulaListFile(file("e.txt"), {}));
    EXPECT_EQ(fileBytes(folder_ / "e.txt"), "");
    EXPECT_TRUE(readFormulaListFile(file("e.txt"))->empty());
}

}  // namespace
}  // namespace strikeout
