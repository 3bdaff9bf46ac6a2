#include <gtest/gtest.h>

#include "core/common/gbk.h"
#include "core/db/draw_check.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_zhcw.h"
#include "tests/draws/source_fixtures.h"

namespace strikeout {
namespace {

using namespace strikeout::testing;

// Every draw the answer shares with the bundled history is the bundled draw; returns how many
// it shares.
int expectBundledWhereShared(const SourceAnswer& answer) {
    int shared = 0;
    for (const SourceDraw& draw : answer.draws) {
        auto bundled = bundledByIssue().find(draw.draw.issue);
        if (bundled != bundledByIssue().end()) {
            EXPECT_EQ(numbersOf(draw.draw), numbersOf(bundled->second)) << draw.draw.issue;
            ++shared;
        }
        if (draw.drawnOrder) {
            auto order = *draw.drawnOrder;
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, draw.draw.reds) << draw.draw.issue;
        }
    }
    return shared;
}

struct SampleCase {
    std::string name;
    Result<SourceAnswer> (*parse)(std::string_view);
    std::string bytes;
    std::size_t draws;
    std::string newest;
    std::string oldest;
    int shared;  // draws also in the bundled history (which ends at 2026096)
    bool drawnOrder;
};

std::string crlf(const std::string& text) {
    std::string lines;
    for (char c : text) {
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return lines;
}

TEST(SourceParsers, EachRealSampleGivesItsDrawsAndAgreesWithTheBundledHistory) {
    const SampleCase cases[] = {
        {"17500 with placeholders", &parse17500Text, sourceFixture(k17500Dash), 2982, "2023038",
         "2003001", 2982, true},
        {"17500 of 31 fields", &parse17500Text, sourceFixture(k17500Tail), 115, "2026115",
         "2026001", 96, true},
        {"17500 with byte-order mark and CR LF", &parse17500Text,
         "\xEF\xBB\xBF" + crlf(sourceFixture(k17500Tail)), 115, "2026115", "2026001", 96, true},
        {"cwl", &parseCwlAnswer, sourceFixture(kCwlPlain), 100, "2026008", "2025060", 100, false},
        {"cwl with byte-order mark", &parseCwlAnswer, sourceFixture(kCwlBom), 100, "2026013",
         "2025065", 100, false},
        {"cwl with money not yet published", &parseCwlAnswer, sourceFixture(kCwlUnderscore), 100,
         "2026090", "2025142", 100, false},
        {"500.com", &parse500Table, sourceFixture(k500Table), 8, "2026053", "2026046", 8, false},
        {"500.com as GB18030", &parse500Table, *utf8ToGbk(std::string(sourceFixture(k500Table))), 8,
         "2026053", "2026046", 8, false},
        {"zhcw", &parseZhcwAnswer, zhcwAnswer(), 30, "2025059", "2025030", 30, true},
        {"zhcw as JSONP", &parseZhcwAnswer, "jQuery1124_17(" + zhcwAnswer() + ");", 30, "2025059",
         "2025030", 30, true},
    };
    for (const SampleCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        auto answer = sample.parse(sample.bytes);
        ASSERT_TRUE(answer) << answer.error();
        EXPECT_EQ(answer->unreadable, 0);
        ASSERT_EQ(answer->draws.size(), sample.draws);
        auto [oldest, newest] = std::minmax_element(
            answer->draws.begin(), answer->draws.end(),
            [](const SourceDraw& a, const SourceDraw& b) { return a.draw.issue < b.draw.issue; });
        EXPECT_EQ(newest->draw.issue, sample.newest);
        EXPECT_EQ(oldest->draw.issue, sample.oldest);
        EXPECT_EQ(expectBundledWhereShared(*answer), sample.shared);
        EXPECT_EQ(newest->drawnOrder.has_value(), sample.drawnOrder);
    }
}

TEST(SourceParsers, TheDrawnOrderIsTheMachinesAndPlaceholdersLeaveTheNumbers) {
    auto answer = parse17500Text(sourceFixture(k17500Dash));
    ASSERT_TRUE(answer);
    const SourceDraw& first = answer->draws.front();
    EXPECT_EQ(first.draw, (Draw{"2003001", "2003-02-23", {10, 11, 12, 13, 26, 28}, 11}));
    EXPECT_EQ(first.drawnOrder, (std::array<int, 6>{26, 28, 11, 13, 10, 12}));
    // "2023038 2023-04-06 02 09 14 17 31 33 08 09 02 33 14 17 31 - - - …"
    const SourceDraw& dashed = answer->draws.back();
    EXPECT_EQ(dashed.draw, (Draw{"2023038", "2023-04-06", {2, 9, 14, 17, 31, 33}, 8}));
    EXPECT_EQ(dashed.drawnOrder, (std::array<int, 6>{9, 2, 33, 14, 17, 31}));

    auto zhcw = parseZhcwAnswer(zhcwAnswer());
    ASSERT_TRUE(zhcw);
    // "frontWinningNum": "04 10 11 12 13 24", "seqFrontWinningNum": "11 24 12 13 10 04"
    EXPECT_EQ(zhcw->draws.front().drawnOrder, (std::array<int, 6>{11, 24, 12, 13, 10, 4}));
}

TEST(SourceParsers, RefusalsAndForeignAnswersAreFailuresWithTheirReason) {
    auto blocked = parseCwlAnswer(sourceFixture(kCwlBlocked));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), kBlockedAnswer);

    auto refused = parseZhcwAnswer(zhcwAnswer("000014"));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("000014"), std::string::npos);

    // Each parser on another source's answer finds nothing of its own.
    EXPECT_FALSE(parse17500Text(sourceFixture(kCwlPlain)));
    EXPECT_FALSE(parse17500Text(sourceFixture(kCwlBlocked)));
    EXPECT_FALSE(parseZhcwAnswer(sourceFixture(k17500Tail)));
    EXPECT_FALSE(parseZhcwAnswer(sourceFixture(kCwlBlocked)));
    EXPECT_FALSE(parseCwlAnswer(sourceFixture(k500Table)));
    EXPECT_FALSE(parse500Table(sourceFixture(kCwlPlain)));
    EXPECT_FALSE(parse500Table(""));
}

// An answer that stops inside a line of the 17500 file or before the end of the 500.com table
// is no answer: what it lost are the draws that join it to the stored history.
TEST(SourceParsers, AnAnswerThatStopsInsideALineOrTheTableIsCut) {
    const std::string file = sourceFixture(k17500Tail);
    const std::string table = sourceFixture(k500Table);
    const std::string cuts[] = {
        file.substr(0, file.size() - 1),
        file.substr(0, file.rfind('\n') + 9),  // the last line's issue only
        table.substr(0, table.find("</tbody>")),
        table.substr(0, table.find("<td>26046</td>")),
    };
    for (const std::string& cut : cuts) {
        auto answer = cut.starts_with("2026") ? parse17500Text(cut) : parse500Table(cut);
        ASSERT_FALSE(answer) << cut.substr(cut.size() - 40);
        EXPECT_EQ(answer.error(), kCutAnswer);
    }
    // A file that stops at the end of a line cannot be told from a whole one.
    auto atLineEnd = parse17500Text(file.substr(0, file.rfind('\n') + 1));
    ASSERT_TRUE(atLineEnd);
    EXPECT_EQ(atLineEnd->draws.size(), 114u);
}

TEST(SourceParsers, AnIssueGivenTwiceAlikeIsKeptOnceAndGivenDifferentlyIsSetApart) {
    auto answer = parse17500Text(sourceFixture(k17500Tail));
    ASSERT_TRUE(answer);
    std::vector<SourceDraw> draws = answer->draws;
    SourceDraw again = draws[9];  // 2026010, alike but for the drawn order
    std::swap(again.drawnOrder->at(0), again.drawnOrder->at(1));
    SourceDraw other = draws[19];  // 2026020 with another blue
    other.draw.blue = other.draw.blue % 16 + 1;
    draws.push_back(again);
    draws.insert(draws.begin() + 5, other);
    draws.push_back(answer->draws[19]);

    const DrawConflicts conflicts = takeConflicts(draws);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts.at("2026020"), (std::vector<SourceDraw>{other, answer->draws[19]}));
    ASSERT_EQ(draws.size(), 114u);
    EXPECT_EQ(draws[9].draw, answer->draws[9].draw);
    EXPECT_FALSE(draws[9].drawnOrder) << "two drawn orders for one draw: neither is known";
    EXPECT_TRUE(std::none_of(draws.begin(), draws.end(),
                             [](const SourceDraw& d) { return d.draw.issue == "2026020"; }));
}

// A saved file cut short (a download broken off) yields fewer draws, never a wrong one. (A JSON
// answer cut short is no JSON at all.)
TEST(SourceParsers, AnAnswerCutAnywhereGivesNoDrawItDoesNotHold) {
    struct Sample {
        Result<SourceAnswer> (*parse)(std::string_view);
        std::string bytes;
    };
    const Sample samples[] = {
        {&parse17500Text, sourceFixture(k17500Tail)},
        {&parse500Table, sourceFixture(k500Table)},
    };
    for (const Sample& sample : samples) {
        auto whole = sample.parse(sample.bytes);
        ASSERT_TRUE(whole);
        // About 400 cuts a sample, at odd steps so they fall anywhere in a line or a field.
        const std::size_t step = sample.bytes.size() / 400 | 1;
        for (std::size_t cut = 0; cut < sample.bytes.size(); cut += step) {
            auto part = sample.parse(std::string_view(sample.bytes).substr(0, cut));
            if (!part) {
                continue;
            }
            for (const SourceDraw& draw : part->draws) {
                if (drawFault(draw.draw)) {
                    continue;  // the update and the import skip it
                }
                EXPECT_NE(std::find(whole->draws.begin(), whole->draws.end(), draw),
                          whole->draws.end())
                    << "cut at " << cut << ": " << draw.draw.issue;
            }
        }
    }
}

}  // namespace
}  // namespace strikeout
