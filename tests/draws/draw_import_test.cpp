/*
 * Tests reading draw files into a temporary database. Each case passes raw bytes to
 * `detectImportFormat` and `importDraws`, then checks the result's counts, its summary label, the
 * stored draws against the bundled history, and the source recorded for them. Fixtures supply the
 * file bytes and the bundled draws, plus helpers that copy, add or edit single lines of a 17500
 * file. Each test opens its own `TempDatabase`. Where a test imports twice, the second import runs
 * against what the first one stored.
 */
#include "core/draws/draw_import.h"

#include <gtest/gtest.h>

#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "tests/draws/source_fixtures.h"

namespace strikeout {
namespace {

using namespace strikeout::testing;

// One sample file: the format that detection must report for it, the number of draws it adds to an
// empty database, the source tag stored with them, and the name the label shows for that source.
struct ImportCase {
    std::string name;
    std::string bytes;
    ImportFormat detected;
    int added;
    std::string source;
    std::string shown;  // the source as the label names it
};

TEST(DrawImport, EachFormatIsRecognisedAndAddsItsDraws) {
    const ImportCase cases[] = {
        {"history csv", fixtureFile("../../data/ssq_history.csv"), ImportFormat::Csv, 3493,
         "file:csv", "文件（CSV）"},
        {"17500", sourceFixture(k17500Dash), ImportFormat::File17500, 2982, "file:17500",
         "文件（17500 文本）"},
        {"cwl with byte-order mark", sourceFixture(kCwlBom), ImportFormat::Cwl, 100, "file:cwl",
         "文件（福彩网 JSON）"},
        {"zhcw", zhcwAnswer(), ImportFormat::Zhcw, 30, "file:zhcw", "文件（中彩网 JSON）"},
    };
    // Every case gets a fresh empty database, so every draw read is new and `added` is also the
    // number read.
    for (const ImportCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(detectImportFormat(sample.bytes), sample.detected);
        TempDatabase temp;
        auto result = importDraws(temp.db(), sample.bytes, {});
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->format, sample.detected);
        EXPECT_EQ(result->added, sample.added);
        // `added` appears twice because, on an empty table, the read count equals the added count:
        // the cwl sample reads 100 and adds 100.
        EXPECT_EQ(result->label, "导入完成：读取 " + std::to_string(sample.added) + " 条，新增 " +
                                     std::to_string(sample.added) + " 条（来源：" + sample.shown +
                                     "）");
        auto stored = readDraws(temp.db(), std::nullopt).value();
        ASSERT_EQ(stored.size(), static_cast<std::size_t>(sample.added));
        for (const Draw& draw : stored) {
            // `at()` throws if the file gives an issue that the bundled history lacks, so this
            // also checks that no unknown issue was stored.
            EXPECT_EQ(numbersOf(draw), numbersOf(bundledByIssue().at(draw.issue)));
        }
        // `readDraws` returns the newest draw first, as the 2026049 check further down shows, so
        // this reads the source of the newest stored draw.
        EXPECT_EQ(readDrawSources(temp.db()).at(stored.front().issue).source, sample.source);
    }
}

TEST(DrawImport, AStoredDrawThatDiffersIsReportedAndKeptUnlessReplaced) {
    auto history = bundledDraws("2026001", "2026096");
    // `b % 16 + 1` always changes the blue and keeps it in 1..16: 5 becomes 6 and 16 becomes 1.
    history[46].blue = history[46].blue % 16 + 1;  // 2026050, typed wrongly by hand
    ASSERT_EQ(history[46].issue, "2026050");
    TempDatabase temp(history);
    const std::string tail = sourceFixture(k17500Tail);

    // The second option is false, so a stored draw that differs from the file is reported and not
    // overwritten. Of the 115 draws read, 19 are added, 95 match and 1 disagrees; the label's last
    // count, 95, matches the unchanged draws.
    auto kept = importDraws(temp.db(), tail, {ImportFormat::File17500, false});
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->added, 19);
    EXPECT_EQ(kept->unchanged, 95);
    EXPECT_EQ(kept->disagreements, std::vector<std::string>{"2026050"});
    EXPECT_EQ(kept->label,
              "导入完成：读取 115 条，新增 19 条（来源：文件（17500 文本））；来源不一致：期号 "
              "2026050；补全出球顺序 95 条");
    auto stored = readDraws(temp.db(), std::nullopt).value();
    EXPECT_EQ(stored.size(), 115u);
    // With 115 draws stored newest first from 2026115, index 65 holds 2026050. It still has the
    // hand-altered blue.
    EXPECT_EQ(numbersOf(stored[65]), numbersOf(history[46]));

    // Auto detection with replacing on: the one differing draw is overwritten and its source
    // becomes the 17500 file. Nothing is added, because the first import already stored the rest.
    auto replaced = importDraws(temp.db(), tail, {ImportFormat::Auto, true});
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(replaced->replaced, 1);
    EXPECT_EQ(replaced->added, 0);
    EXPECT_TRUE(replaced->disagreements.empty());
    EXPECT_EQ(numbersOf(readDraws(temp.db(), std::nullopt).value()[65]),
              numbersOf(bundledByIssue().at("2026050")));
    EXPECT_EQ(readDrawSources(temp.db()).at("2026050").source, "file:17500");
}

TEST(DrawImport, AnIssueTheFileGivesTwiceIsNotTakenNorAnyNewDrawAfterIt) {
    const std::string file = sourceFixture(k17500Tail);
    // Two different lines for a stored issue and for a new one; one line repeated alike.
    const std::string twice =
        withLineAfter(withLineAfter(withLineAfter(file, "2026010", otherBlue(file, "2026010")),
                                    "2026050", otherBlue(file, "2026050")),
                      "2026060", lineOf(file, "2026060"));
    // The database holds 2026001..2026046, so 2026010 is a stored issue and 2026050 is a new one.
    // The file now has 118 lines: 115 plus 3 inserted.
    TempDatabase temp(bundledDraws("2026001", "2026046"));
    auto result = importDraws(temp.db(), twice, {});
    ASSERT_TRUE(result) << result.error();
    // Only issues given twice with different content count as conflicts; the identical copy of
    // 2026060 does not.
    EXPECT_EQ(result->conflicts, (std::vector<std::string>{"2026010", "2026050"}));
    EXPECT_EQ(result->added, 3);  // 2026047 to 2026049
    // Adding stops before the first new issue in conflict, 2026050. The 65 new draws after it,
    // 2026051..2026115, are held back.
    EXPECT_EQ(result->heldBack, 65);
    EXPECT_EQ(result->skipped, 0);
    EXPECT_EQ(result->label,
              "导入完成：读取 118 条，新增 3 条（来源：文件（17500 文本））；期号 2026010 "
              "有两条不同的记录；期号 2026050 有两条不同的记录；期号 2026050 之后的 65 "
              "条新记录暂未存入；补全出球顺序 45 条");
    // 46 stored draws plus the 3 added makes 49, the newest being 2026049. The conflicting line
    // for 2026010 leaves the stored draw as it was.
    const std::vector<Draw> stored = readDraws(temp.db(), std::nullopt).value();
    ASSERT_EQ(stored.size(), 49u);
    EXPECT_EQ(stored.front().issue, "2026049");
    for (const Draw& draw : stored) {
        EXPECT_EQ(numbersOf(draw), numbersOf(bundledByIssue().at(draw.issue)));
    }

    // A line repeated alike is harmless.
    TempDatabase empty;
    // On an empty database, a duplicated identical line still lets all 115 draws through, with
    // nothing skipped.
    auto repeated =
        importDraws(empty.db(), withLineAfter(file, "2026060", lineOf(file, "2026060")), {});
    ASSERT_TRUE(repeated) << repeated.error();
    EXPECT_EQ(repeated->added, 115);
    EXPECT_EQ(repeated->skipped, 0);
    EXPECT_TRUE(repeated->conflicts.empty());
}

// A new issue the file does not give — a line it cannot read, a draw that cannot be real — is a
// gap: no new draw after it is added.
TEST(DrawImport, NoNewDrawIsAddedPastAnIssueTheFileDoesNotGive) {
    // `withField` rewrites one field of the 2026110 line. "x5" cannot be parsed, and "17" is a
    // value no draw can hold; both must act the same way.
    const std::string file = sourceFixture(k17500Tail);
    for (const auto& [what, edited] :
         {std::pair{"unreadable", withField(file, "2026110", 3, "x5")},
          std::pair{"impossible", withField(file, "2026110", 8, "17")}}) {
        SCOPED_TRACE(what);
        TempDatabase temp(bundledDraws("2026001", "2026096"));
        auto result = importDraws(temp.db(), edited, {});
        ASSERT_TRUE(result) << result.error();
        // The draws before the gap, 2026097..2026109, are stored. The gap's line counts as
        // skipped, and the 5 draws after it, 2026111..2026115, are held back.
        EXPECT_EQ(result->added, 13);  // 2026097 to 2026109
        EXPECT_EQ(result->skipped, 1);
        EXPECT_EQ(result->missingIssue, "2026110");
        EXPECT_EQ(result->heldBack, 5);
        EXPECT_NE(result->label.find("缺少期号 2026110，其后的 5 条新记录暂未存入"),
                  std::string::npos)
            << result->label;
        // `readDraws` with a limit of 1 gives only the newest stored draw, which must be the last
        // one before the gap.
        EXPECT_EQ(readDraws(temp.db(), 1).value().front().issue, "2026109");
    }
}

TEST(DrawImport, AFileOfNoKnownFormatOrTheWrongOneStoresNothing) {
    TempDatabase temp;
    auto table = importDraws(temp.db(), sourceFixture(k500Table), {});
    // The 500.com table fixture is not one of the importable file formats, so it is refused. The
    // error ends by listing the formats that can be imported.
    ASSERT_FALSE(table);
    const std::string known =
        "（可导入：17500 文本、CSV（issue,date,r1,…,r6,blue）、福彩网 JSON、中彩网 JSON）";
    EXPECT_EQ(table.error(), "无法识别的文件格式" + known);
    // A file taken for one format by its first bytes names that format and the others.
    auto guessed = importDraws(temp.db(), "2026096;2026-08-20;1;4;16;22;26;31;4\n", {});
    ASSERT_FALSE(guessed);
    EXPECT_EQ(guessed.error(), "按 17500 文本 读取失败：不是 17500 开奖数据" + known);
    // Forcing the 17500 format on a cwl JSON answer must fail rather than fall back to detection.
    auto wrong = importDraws(temp.db(), sourceFixture(kCwlPlain), {ImportFormat::File17500, false});
    EXPECT_FALSE(wrong);
    // A block page saved as the welfare site's answer says what it is.
    auto blocked = importDraws(temp.db(), sourceFixture(kCwlBlocked), {ImportFormat::Cwl, false});
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), "被网站拦截");
    // A path that does not exist fails through `importDrawFile`. After all these failures, nothing
    // may have been stored.
    EXPECT_FALSE(importDrawFile(temp.db(), temp.folder().string() + "/none.txt", {}));
    EXPECT_TRUE(readDraws(temp.db(), std::nullopt).value().empty());
}

}  // namespace
}  // namespace strikeout
