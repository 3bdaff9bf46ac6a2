// Ticket files: every form and encoding reads back what was written; typed files in UTF-8 and
// GBK are read; a bad line is refused with its line number.

#include "core/tickets/ticket_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const std::string kFixtures = std::string(STRIKEOUT_TICKET_FIXTURES) + "/";

const std::vector<Ticket> kTickets = {
    {{1, 5, 12, 18, 25, 33}, 7}, {{2, 3, 4, 9, 10, 11}, 16}, {{6, 7, 8, 30, 31, 32}, 1}};

TEST(TicketFile, EveryFormAndEncodingReadsBack) {
    const std::filesystem::path folder = testing::makeTempFolder();
    const std::pair<TicketForm, std::string> forms[] = {
        {TicketForm::Plus, "01 05 12 18 25 33+07"},
        {TicketForm::Bar, "01,05,12,18,25,33|07"},
        {TicketForm::Blanks, "01 05 12 18 25 33 07"},
    };
    for (const auto& [form, firstLine] : forms) {
        EXPECT_EQ(ticketLine(kTickets[0], form), firstLine);
        for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Gbk}) {
            const std::string path = (folder / "tickets.txt").string();
            ASSERT_TRUE(writeTicketFile(path, kTickets, form, encoding).ok());
            EXPECT_TRUE(testing::fileContents(path).starts_with(firstLine + "\r\n"));
            const auto read = readTicketFile(path);
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(*read, kTickets) << firstLine;
        }
    }
    std::filesystem::remove_all(folder);
}

// Typed with a Chinese input method: full-width digits and marks, a blank line. The GBK file is
// the UTF-8 one converted by iconv.
TEST(TicketFile, ReadsTypedFilesInUtf8AndGbk) {
    const std::vector<Ticket> typed = {
        {{1, 5, 12, 18, 25, 33}, 7}, {{1, 5, 12, 18, 25, 33}, 8}, {{3, 9, 14, 21, 27, 32}, 5}};
    for (const char* name : {"typed_utf8.txt", "typed_gbk.txt"}) {
        const auto read = readTicketFile(kFixtures + name);
        ASSERT_TRUE(read.ok()) << name << ": " << read.error();
        EXPECT_EQ(*read, typed) << name;
    }
    const auto bad = readTicketFile(kFixtures + "five_reds_gbk.txt");
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().starts_with(kFixtures +
                                        "five_reds_gbk.txt：第 3 行：红球要 6 个（这一行有 5 个）"))
        << bad.error();
}

TEST(TicketFile, RefusesABadLineWithItsNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string good = "01 05 12 18 25 33+07\n";
    const Case cases[] = {
        {good + "01 05 12 18 25+07\n", "第 2 行：红球要 6 个（这一行有 5 个）"},
        {good + good + "01 05 12 18 25 34+07\r\n", "第 3 行：红球 34 不在 1–33 之内"},
        {"\n01 05 12 18 18 33+07", "第 2 行：红球 18 出现两次"},
        {good + "01 05 12 18 25 33+17", "第 2 行：蓝球 17 不在 1–16 之内"},
        {good + "01 05 12 18 25 33+07+08", "第 2 行：“+”或“|”只能有一个"},
        {good + "01 05 12 18 25 33|", "第 2 行：蓝球要 1 个（这一行有 0 个）"},
        {"01 05 12 18 25 33 07 08", "第 1 行：红球要 6 个（这一行有 7 个）"},
        {good + "01 05 1a 18 25 33+07", "第 2 行：不是号码：1a"},
        {good + "001 05 12 18 25 33+07", "第 2 行：不是号码：001"},
        {good + "\x81\x30 05", "第 2 行不是 UTF-8 或 GBK 文字"},
    };
    for (const Case& c : cases) {
        const auto read = parseTicketText(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_TRUE(read.error().starts_with(c.error)) << read.error();
    }
}

TEST(TicketFile, AcceptsLineEndsOrderAndAByteOrderMark) {
    const auto read = parseTicketText(
        "\xEF\xBB\xBF"
        "33 25 18 12 05 01+07\r3,2,4,9,10,11|16\r\n\t6 7 8 30 31 32 1");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, kTickets);
}

}  // namespace
}  // namespace strikeout
