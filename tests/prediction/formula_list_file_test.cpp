#include "core/prediction/formula_list_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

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
        EXPECT_EQ(rows.error(), c.error);
    }
}

TEST_F(FormulaListFileTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    writeBytes(folder_ / "old.txt", "old|\r\n");
    // A cell with no GBK form fails before the file is opened.
    EXPECT_FALSE(writeFormulaListFile(file("old.txt"), {{"\xF0\x9F\x98\x80"}}));
    EXPECT_EQ(fileBytes(folder_ / "old.txt"), "old|\r\n");
    EXPECT_FALSE(writeFormulaListFile(file("no/such/folder/x.txt"), {{"a"}}));
    if (::geteuid() != 0) {
        fs::permissions(folder_ / "old.txt", fs::perms::owner_read);
        EXPECT_FALSE(writeFormulaListFile(file("old.txt"), {{"a"}}));
        EXPECT_EQ(fileBytes(folder_ / "old.txt"), "old|\r\n");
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
