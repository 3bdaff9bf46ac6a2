// 大乐透's draws from the sports-lottery site's real answer: read, checked and imported into a
// 大乐透 database by the same rules as the first game's sources.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/prize_check.h"
#include "core/db/prize_table.h"
#include "core/draws/draw_import.h"
#include "core/draws/source_sporttery.h"
#include "core/draws/web_update.h"
#include "tests/draws/results_server.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::TempDatabase;

const std::string kPage = "dlt/sporttery/getHistoryPageListV1_page1.json";

std::vector<Draw> olderThan(const std::string& issue) {
    std::vector<Draw> draws = testing::realDaletouHistory();
    std::erase_if(draws, [&](const Draw& draw) { return draw.issue >= issue; });
    return draws;
}

TEST(DaletouSources, TheSportteryPageGivesItsDrawsOrdersAndPrizes) {
    auto answer = parseSportteryAnswer(testing::fixtureFile(kPage));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer->pages, 30);
    EXPECT_EQ(answer->unreadable, 0);
    ASSERT_EQ(answer->draws.size(), 100u);
    // 26089: "03 07 12 14 26 05 11", drawn "26 14 07 12 03 05 11".
    const SourceDraw& newest = answer->draws.front();
    EXPECT_EQ(newest.draw.issue, "26089");
    EXPECT_EQ(newest.draw.date, "2026-08-08");
    EXPECT_EQ(newest.draw.reds, (std::array<int, 6>{3, 7, 12, 14, 26, 0}));
    EXPECT_EQ(newest.draw.blue, 5);
    EXPECT_EQ(newest.draw.blue2, 11);
    EXPECT_EQ(newest.drawnOrder, (std::array<int, 6>{26, 14, 7, 12, 3, 0}));
    ASSERT_TRUE(newest.prizes);
    const DrawPrizes& paid = *newest.prizes;
    EXPECT_EQ(paid.sales, 326458125);
    EXPECT_EQ(paid.pool, 817996545);  // 817,996,545.38 after the draw
    EXPECT_EQ(paid.grade(1).count, 3);
    EXPECT_EQ(paid.grade(1).amount, 9058951);
    EXPECT_EQ(paid.addOn[0].count, 1);
    EXPECT_EQ(paid.addOn[0].amount, 7247161);
    EXPECT_EQ(paid.grade(3).count, 1260);
    EXPECT_EQ(paid.grade(3).amount, 5000);
    EXPECT_EQ(paid.grade(7).count, 8760312);
    EXPECT_FALSE(paid.grade(8).count) << "26089 has seven grades";
    EXPECT_TRUE(newest.refusedPrizes.empty());

    for (const SourceDraw& read : answer->draws) {
        EXPECT_FALSE(drawFault(read.draw, kDaletou)) << read.draw.issue;
        // Every real amount is one the rule pays after the pool the answer gives.
        EXPECT_TRUE(read.refusedPrizes.empty()) << read.draw.issue;
    }
    // 26055 paid 派奖 to some tickets: not part of the grade's amount. Nobody won the 追加 of
    // 一等奖 ("---"): 0 winners and no amount.
    const auto promoted = std::find_if(answer->draws.begin(), answer->draws.end(),
                                       [](const SourceDraw& d) { return d.draw.issue == "26055"; });
    ASSERT_NE(promoted, answer->draws.end());
    EXPECT_EQ(promoted->prizes->grade(3).amount, 5000);
    EXPECT_EQ(promoted->prizes->addOn[0].count, 0);
    EXPECT_FALSE(promoted->prizes->addOn[0].amount);
    // 26013, under the nine grades: 九等奖 given.
    const auto nine = std::find_if(answer->draws.begin(), answer->draws.end(),
                                   [](const SourceDraw& d) { return d.draw.issue == "26013"; });
    ASSERT_NE(nine, answer->draws.end());
    EXPECT_EQ(nine->prizes->grade(4).amount, 3000);
    EXPECT_TRUE(nine->prizes->grade(9).count);

    EXPECT_FALSE(parseSportteryAnswer(R"({"success":false,"errorMessage":"系统繁忙"})"));
    EXPECT_FALSE(parseSportteryAnswer("<html>"));
}

// Hostile answers: the real page with one prize value changed. What no draw can have paid is
// refused by its name and left unknown (a count with its amount); the rest of the draw is kept.
// The tier of the fixed grades is judged by the pool before the draw that the answer gives:
// 26089 came after a pool of 792,266,898 元, 26087 after 813,207,389 元.
TEST(DaletouSources, PrizesNoDrawCanHavePaidAreRefusedByName) {
    const auto page = nlohmann::json::parse(testing::fixtureFile(kPage));
    const auto paid = parseSportteryAnswer(page.dump()).value();
    const auto drawOf = [](const SourceAnswer& answer, const std::string& issue) {
        return *std::find_if(answer.draws.begin(), answer.draws.end(),
                             [&](const SourceDraw& d) { return d.draw.issue == issue; });
    };
    const struct {
        const char* issue;
        const char* level;  // a row of the draw, or one added
        const char* key;
        const char* value;
        int field;  // prize_check.h's
        const char* name;
        const char* reason;
    } cases[] = {
        {"26089", "三等奖", "stakeAmount", "5,001", amountField(3), "三等奖奖金", "不是规定的奖金"},
        {"26089", "三等奖", "stakeAmount", "6,666", amountField(3), "三等奖奖金", "不是规定的奖金"},
        {"26087", "七等奖", "stakeAmount", "5", amountField(7), "七等奖奖金", "不是规定的奖金"},
        {"26089", "一等奖(追加)", "stakeAmount", "9,058,951", addOnAmountField(1), "一等奖追加奖金",
         "不是该奖级奖金的 80%"},
        {"26089", "四等奖", "stakeCount", "999,999,999", countField(4), "四等奖注数",
         "多于售出的注数"},
        {"26089", "八等奖", "stakeCount", "10", countField(8), "八等奖注数", "该期没有这个奖级"},
    };
    for (const auto& c : cases) {
        nlohmann::json hostile = page;
        for (auto& item : hostile["value"]["list"]) {
            if (item["lotteryDrawNum"] != c.issue) {
                continue;
            }
            auto& rows = item["prizeLevelList"];
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& r) { return r["prizeLevel"] == c.level; });
            if (row == rows.end()) {
                rows.push_back({{"prizeLevel", c.level}});
                row = rows.end() - 1;
            }
            (*row)[c.key] = c.value;
        }
        const auto answer = parseSportteryAnswer(hostile.dump());
        ASSERT_TRUE(answer) << answer.error();
        const SourceDraw read = drawOf(*answer, c.issue);
        EXPECT_EQ(read.refusedPrizes, (std::vector<RefusedPrize>{{c.name, c.value, c.reason}}))
            << c.issue << " " << c.level << " " << c.value;
        DrawPrizes expected = *drawOf(paid, c.issue).prizes;
        prizeValue(expected, c.field).reset();
        if (c.field % 2 == 0) {
            prizeValue(expected, c.field + 1).reset();  // a count refused takes its amount along
        }
        EXPECT_EQ(read.prizes, expected) << c.issue << " " << c.level << " " << c.value;
    }
}

TEST(DaletouSources, TheAnswerAndTheHistoryImportIntoADaletouDatabase) {
    const std::string page = testing::fixtureFile(kPage);
    EXPECT_EQ(detectImportFormat(page, kDaletou), ImportFormat::Sporttery);
    TempDatabase temp(olderThan("26080"), kDaletou);
    auto imported = importDraws(temp.db(), page, {});
    ASSERT_TRUE(imported) << imported.error();
    EXPECT_EQ(imported->added, 10);  // 26080–26089
    EXPECT_EQ(imported->unchanged, 90) << "the rest agree with the bundled history";
    EXPECT_TRUE(imported->disagreements.empty());
    auto stored = readDraw(temp.db(), "26089").value();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->blue2, 11);
    EXPECT_EQ(stored->drawnOrder, (std::array<int, 6>{26, 14, 7, 12, 3, 0}));
    EXPECT_EQ(readDrawSources(temp.db()).at("26089").source, "file:sporttery");

    // A 大乐透 history CSV is told by its five-digit issues; a first-game file is refused.
    TempDatabase other(olderThan("26090"), kDaletou);
    const std::string csv =
        "issue,date,r1,r2,r3,r4,r5,b1,b2\n26091,2026-08-12,3,4,7,12,32,1,2\n"
        "26090,2026-08-10,1,2,3,4,5,6,7\n";
    EXPECT_EQ(detectImportFormat(csv, kDaletou), ImportFormat::Csv);
    auto fromCsv = importDraws(other.db(), csv, {});
    ASSERT_TRUE(fromCsv) << fromCsv.error();
    EXPECT_EQ(fromCsv->added, 2);
    auto refused = importDraws(
        other.db(), testing::fixtureFile("sources/cwl/findDrawNotice_ssq_100_2026-01-18.json"), {});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("不是大乐透的开奖文件"), std::string::npos) << refused.error();
}

TEST(DaletouSources, NoDrawIsStoredPastAnIssueTheAnswerLeavesOut) {
    std::string page = testing::fixtureFile(kPage);
    // The answer without 26085: the four draws after it wait.
    const std::size_t at = page.find("\"lotteryDrawNum\": \"26085\"");
    ASSERT_NE(at, std::string::npos);
    page.replace(at, std::string("\"lotteryDrawNum\": \"26085\"").size(),
                 "\"lotteryDrawNum\": \"2608x\"");
    TempDatabase temp(olderThan("26080"), kDaletou);
    auto imported = importDraws(temp.db(), page, {});
    ASSERT_TRUE(imported) << imported.error();
    EXPECT_EQ(imported->added, 5);  // 26080–26084
    EXPECT_EQ(imported->missingIssue, "26085");
    EXPECT_EQ(imported->heldBack, 4);
}

TEST(DaletouSources, UpdateReadsTheSportterySiteAndStoresDrawsWithTheirPrizes) {
    testing::ResultsServer server;
    server.serveAt("/gateway/lottery/getHistoryPageListV1.ashx", testing::fixtureFile(kPage));
    TempDatabase temp(olderThan("26080"), kDaletou);
    WebUpdateOptions options;
    options.site = server.site();
    WebUpdateResult result = runWebUpdate(temp.db(), options);
    EXPECT_TRUE(result.stored) << result.failure;
    EXPECT_EQ(result.source, SourceId::Sporttery);
    EXPECT_EQ(result.inserted, 10);
    EXPECT_TRUE(updateComplete(result)) << result.label;
    EXPECT_EQ(readDraws(temp.db(), 1).value().front().issue, "26089");
    auto paid = readPrizes(temp.db(), "26087").value();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->grade(3).amount, 6666) << "a pool of 800,000,000 元 or more before the draw";
    EXPECT_EQ(paid->source, "sporttery");
    const auto seen = server.seenPaths();
    ASSERT_FALSE(seen.empty());

    // A source of the other game is no source of 大乐透's draws.
    options.sources = {SourceId::Cwl};
    WebUpdateResult refused = runWebUpdate(temp.db(), options);
    EXPECT_FALSE(refused.stored);
    EXPECT_EQ(refused.failure, "来源 cwl 没有大乐透的开奖");
}

}  // namespace
}  // namespace strikeout
