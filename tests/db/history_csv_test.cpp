#include "core/db/history_csv.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

constexpr const char* kHeader = "issue,date,r1,r2,r3,r4,r5,r6,blue\n";

TEST(HistoryCsv, ReadsTheBundledHistory) {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    ASSERT_TRUE(draws) << draws.error();
    ASSERT_EQ(draws->size(), 3493u);
    EXPECT_EQ(draws->front().issue, "2026096");
    EXPECT_EQ(draws->back().issue, "2003001");
}

TEST(HistoryCsv, TheFirstBadLineIsNamed) {
    struct Case {
        std::string_view line;
        const char* reason;
    };
    const Case cases[] = {
        {"202601,2026-01-01,1,2,3,4,5,6,7", "line 3: issue '202601' is not 7 digits"},
        {"2026002,2026-02-30,1,2,3,4,5,6,7", "line 3: date '2026-02-30' is not YYYY-MM-DD"},
        {"2026002,2026-02-03,1,2,3,4,5,34,7", "line 3: red 6 '34' is not a number of 1 to 33"},
        {"2026002,2026-02-03,1,2,3,4,5,6,17", "line 3: blue '17' is not a number of 1 to 16"},
        {"2026002,2026-02-03,1,2,3,4,5,5,7", "line 3: the six reds are not all different"},
        {"2026001,2026-02-03,1,2,3,4,5,6,7", "line 3: issue 2026001 appears twice"},
        {"2026002,2026-02-03,1,2,3", "line 3: expected 9 fields, found 5"},
        {"2026002,2026-02-03,1,2,3,4,5,x,7", "line 3: red 6 'x' is not a number of 1 to 33"},
        // Outside input is quoted short and printable.
        {std::string_view("2026002,2026-02-03,1,2,3,4,5,6,7\x00\x1B[2J", 37),
         "line 3: blue '7\\x00\\x1B[2J' is not a number of 1 to 16"},
        {"2026002,2026-02-03,1,2,3,4,5,\xFF\xFE\xE7\xBA\xA2,7",
         "line 3: red 6 '\\xFF\\xFE红' is not a number of 1 to 33"},
        {"2026002,2026-02-03,1,2,3,4,5,6,123456789012345678901234567890",
         "line 3: blue '123456789012345678901234...' is not a number of 1 to 16"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(kHeader) + "2026001,2026-01-01,1,2,3,4,5,6,7\n" + std::string(c.line);
        auto draws = parseHistoryCsv(text);
        ASSERT_FALSE(draws) << c.line;
        EXPECT_EQ(draws.error(), c.reason);
    }
}

TEST(HistoryCsv, AHugeFieldIsQuotedShort) {
    auto draws =
        parseHistoryCsv(std::string(kHeader) + std::string(1 << 20, '9') + ",x,1,2,3,4,5,6,7");
    ASSERT_FALSE(draws);
    EXPECT_EQ(draws.error(), "line 2: issue '999999999999999999999999...' is not 7 digits");
}

TEST(HistoryCsv, AFileWithoutDrawsFails) {
    for (const char* text : {"", kHeader, "\n\r\n"}) {
        auto draws = parseHistoryCsv(text);
        ASSERT_FALSE(draws) << text;
        EXPECT_EQ(draws.error(), "no draws in the file");
    }
}

TEST(HistoryCsv, AByteOrderMarkIsPassedOver) {
    for (const std::string& header : {std::string(kHeader), std::string()}) {
        auto draws =
            parseHistoryCsv("\xEF\xBB\xBF" + header + "2024001,2024-02-29,33,2,3,4,5,6,16\n");
        ASSERT_TRUE(draws) << draws.error();
        EXPECT_EQ(draws->at(0).issue, "2024001");
    }
}

TEST(HistoryCsv, AcceptsCrLfAndLeapDays) {
    auto draws = parseHistoryCsv(std::string(kHeader) + "2024001,2024-02-29,33,2,3,4,5,6,16\r\n");
    ASSERT_TRUE(draws) << draws.error();
    EXPECT_EQ(draws->at(0).date, "2024-02-29");
    EXPECT_FALSE(isIsoDate("2023-02-29"));
}

}  // namespace
}  // namespace strikeout
