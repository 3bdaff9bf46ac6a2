/*
 * Tests how `runWebUpdate` stores prize rows next to the draws it fetches from a local
 * `ResultsServer`. `update` points every source at the test server. `filePrizes` parses a 17500
 * fixture to get the row that should be stored, and `storedRow` reads a row back with its read
 * time checked and then blanked, so the two compare equal. The tests cover several behaviours:
 * prizes published later, a failed prize write undoing the draws too, unusable fields stored as
 * unknown, differing stored rows kept and reported, rows from each source, partial rows completed,
 * and prizes that a checking source disputes. Each test uses its own database and server; within a
 * test, later updates run against what earlier ones stored.
 */
#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_zhcw.h"
#include "core/draws/web_update.h"
#include "tests/draws/source_fixtures.h"

namespace strikeout {
namespace {

using namespace strikeout::testing;

// Paths the server answers for each source, relative to `options.site`.
constexpr const char* k17500Path = "/ssq_asc.txt";
constexpr const char* k500Path = "/ssq/history/newinc/history.php";
constexpr const char* kZhcwPath = "/port/client_json.php";
constexpr const char* kCwlPath = "/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice";

// Every source's requests go to the local server's address, and only the sources listed are
// fetched.
WebUpdateResult update(Database& db, const ResultsServer& server, std::vector<SourceId> sources) {
    WebUpdateOptions options;
    options.site = server.site();
    options.sources = std::move(sources);
    return runWebUpdate(db, options);
}

// The prizes the file gives for `issue`, as the update stores them.
DrawPrizes filePrizes(const std::string& file, const std::string& issue) {
    // The expected row is taken from the parser and tagged with the source name the update stores,
    // "17500".
    auto answer = parse17500Text(sourceFixture(file));
    for (const SourceDraw& draw : answer.value().draws) {
        if (draw.draw.issue == issue && draw.prizes) {
            DrawPrizes row = *draw.prizes;
            row.source = "17500";
            return row;
        }
    }
    // A missing row fails the test, but an empty row is still returned so the caller's comparison
    // runs.
    ADD_FAILURE() << issue << " has no prizes in " << file;
    return {};
}

std::optional<DrawPrizes> storedRow(Database& db, const std::string& issue) {
    auto row = readPrizes(db, issue).value();
    if (row) {
        // The read time must be a full date and time of 19 characters. It is then cleared, because
        // a stored time never matches a parsed row.
        EXPECT_EQ(row->readAt.size(), 19u) << issue;  // "YYYY-MM-DD HH:MM:SS"
        row->readAt.clear();
    }
    return row;
}

TEST(PrizesUpdate, TheDrawsStoredTakeTheirPrizesAndADrawPublishedLaterGetsThemNextTime) {
    ResultsServer server;
    // Saved just after 2023038 was drawn: its money is still "-".
    server.serveAt(k17500Path, sourceFixture(k17500Dash));
    // The file ends at 2023038, whose money fields still hold "-". That draw is stored, but it
    // gets no prize row.
    TempDatabase temp(bundledDraws("2023001", "2023030"));
    Database& db = temp.db();
    WebUpdateResult first = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(first.stored) << first.failure;
    EXPECT_EQ(latestIssues(db, 1).value().front(), "2023038");
    EXPECT_EQ(storedRow(db, "2023037"), filePrizes(k17500Dash, "2023037"));
    EXPECT_EQ(storedRow(db, "2023038"), std::nullopt);  // the draw stands without prizes
    EXPECT_EQ(storedRow(db, "2003089"), std::nullopt);  // zeros: no prize data
    // The older draws the file adds take theirs too (2004001 on: the 2003 draws have none).
    const int withData = static_cast<int>(bundledDraws("2004001", "2023038").size()) - 1;
    EXPECT_EQ(first.prizesStored, withData);
    EXPECT_EQ(prizesNote(first.prizesStored, first.prizesKept, first.prizesDisputed),
              "奖金记录：存入 " + std::to_string(withData) + " 期");

    // The whole file, read later, has 2023038's prizes: the draw takes them, the rows stored
    // before stay as they were.
    server.serveAt(k17500Path, sourceFixture(k17500Prizes));
    WebUpdateResult second = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(second.stored) << second.failure;
    // The second file adds 2023039..2024078. Prize rows are stored for each of those plus the one
    // for 2023038, which already existed as a draw.
    EXPECT_EQ(second.inserted, static_cast<int>(bundledDraws("2023039", "2024078").size()));
    EXPECT_EQ(second.prizesStored, second.inserted + 1);
    EXPECT_TRUE(second.prizesKept.empty());
    auto published = storedRow(db, "2023038");
    ASSERT_TRUE(published);
    EXPECT_EQ(published->sales, 368841578);
    EXPECT_EQ(published->grade(1).count, 11);
    EXPECT_EQ(published->grade(1).amount, 6553875);
    EXPECT_EQ(published->grade(6).count, 12700547);
    EXPECT_EQ(published->grade(7), GradePrize{});
    EXPECT_EQ(storedRow(db, "2024078"), filePrizes(k17500Prizes, "2024078"));
    // All rows: the first update's, one for 2023038, and one per draw inserted.
    EXPECT_EQ(readAllPrizes(db).value().size(),
              static_cast<std::size_t>(withData + 1) + static_cast<std::size_t>(second.inserted));
}

TEST(PrizesUpdate, APrizeRowThatCannotBeWrittenStoresNoDrawEither) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026090"));
    Database& db = temp.db();
    // The trigger aborts only the prize insert for 2026115, yet no draw is stored either: the
    // newest stays 2026090 and the prize table stays empty.
    ASSERT_TRUE(
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON prizes "
                   "WHEN NEW.期号 = '2026115' BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
    WebUpdateResult result = update(db, server, {SourceId::File17500});
    EXPECT_FALSE(result.stored);
    EXPECT_NE(result.failure.find("写入失败"), std::string::npos) << result.failure;
    EXPECT_EQ(latestIssues(db, 1).value().front(), "2026090");
    EXPECT_TRUE(readAllPrizes(db).value().empty());

    ASSERT_TRUE(db.execute("DROP TRIGGER refuse"));
    WebUpdateResult again = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(again.stored) << again.failure;
    // With the trigger gone, 2026091..2026115 are inserted. Prize rows are written for all 115
    // draws in the file, the 90 already stored included.
    EXPECT_EQ(again.inserted, 25);
    EXPECT_EQ(again.prizesStored, 115);
    EXPECT_EQ(storedRow(db, "2026115"), filePrizes(k17500Tail, "2026115"));
}

// A prize field no draw can have paid costs the draw nothing but that value: the draw is stored
// with it unknown, no draw after it is lost, and the label names draw and field.
TEST(PrizesUpdate, AnUnusablePrizeFieldIsStoredUnknownAndNamedAndItsDrawKept) {
    // Fields of a 17500 line: 15 sales, 16 pool, then the count and amount of each grade.
    struct Edit {
        std::string issue;
        int field;
        std::string text;
        std::string note;  // in the label
    };
    // Each edit breaks one rule: a negative amount, a negative count, an exponent, a count above
    // the bets sold, a fixed-grade amount other than the set prize, and sales out of range. Field
    // 22 is the grade 3 amount and field 24 the grade 4 amount.
    const std::vector<Edit> edits = {
        {"2026110", 22, "-3000", "期号 2026110 的三等奖奖金“-3000”不是整数，记为未知"},
        {"2026111", 17, "-4", "期号 2026111 的一等奖注数“-4”不是整数，记为未知"},
        {"2026112", 19, "1e30", "期号 2026112 的二等奖注数“1e30”不是整数，记为未知"},
        {"2026113", 17, "999999999999999",
         "期号 2026113 的一等奖注数“999999999999999”多于售出的注数，记为未知"},
        {"2026114", 24, "250", "期号 2026114 的四等奖奖金“250”不是规定的奖金，记为未知"},
        {"2026115", 15, "100000000001",
         "期号 2026115 的销售额“100000000001”超出合理范围，记为未知"},
    };
    std::string file = sourceFixture(k17500Tail);
    for (const Edit& edit : edits) {
        file = withField(file, edit.issue, edit.field, edit.text);
    }
    ResultsServer server;
    server.serveAt(k17500Path, file);
    TempDatabase temp(bundledDraws("2026001", "2026096"));
    Database& db = temp.db();
    WebUpdateResult result = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(result.stored) << result.failure;
    // All 19 new draws, 2026097..2026115, are stored and nothing is skipped. Every one of the
    // file's 115 draws gets a row (19 new plus 96 stored), and the update counts as complete.
    EXPECT_EQ(result.inserted, 19);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_TRUE(updateComplete(result)) << result.label;
    EXPECT_EQ(latestIssues(db, 1).value().front(), "2026115");
    EXPECT_EQ(result.prizesStored, 19 + 96);
    std::vector<std::string> notes;
    for (const Edit& edit : edits) {
        notes.push_back(edit.note);
        EXPECT_NE(result.label.find(edit.note), std::string::npos) << result.label;
    }
    // The refusal notes come in the file's order and also appear in the label.
    EXPECT_EQ(result.prizesRefused, notes);

    // Each row holds the rest of its values; a count refused takes its grade's amount with it.
    auto expected = [](const std::string& issue, auto change) {
        DrawPrizes row = filePrizes(k17500Tail, issue);
        change(row);
        return std::optional(row);
    };
    EXPECT_EQ(storedRow(db, "2026110"),
              expected("2026110", [](DrawPrizes& row) { row.grades[2].amount.reset(); }));
    EXPECT_EQ(storedRow(db, "2026111"),
              expected("2026111", [](DrawPrizes& row) { row.grades[0] = {}; }));
    EXPECT_EQ(storedRow(db, "2026112"),
              expected("2026112", [](DrawPrizes& row) { row.grades[1] = {}; }));
    EXPECT_EQ(storedRow(db, "2026113"),
              expected("2026113", [](DrawPrizes& row) { row.grades[0] = {}; }));
    EXPECT_EQ(storedRow(db, "2026114"),
              expected("2026114", [](DrawPrizes& row) { row.grades[3].amount.reset(); }));
    EXPECT_EQ(storedRow(db, "2026115"),
              expected("2026115", [](DrawPrizes& row) { row.sales.reset(); }));

    // The whole file read later fills the values refused.
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    WebUpdateResult again = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(again.stored) << again.failure;
    EXPECT_TRUE(again.prizesRefused.empty());
    // The six rows with refused values are the only ones completed; the others are already whole.
    EXPECT_EQ(again.prizesStored, 6);
    DrawPrizes whole = filePrizes(k17500Tail, "2026111");
    whole.source = "17500";
    EXPECT_EQ(storedRow(db, "2026111"), whole);
}

TEST(PrizesUpdate, AStoredRowIsKeptAndADifferenceOnTheUpdatesDrawsIsReported) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    TempDatabase temp(bundledDraws("2026001", "2026090"));
    Database& db = temp.db();
    // Two stored rows from another source that differ by one unit from the file: the newest stored
    // draw's first-grade amount, and an older draw's sales.
    DrawPrizes newest = filePrizes(k17500Tail, "2026090");
    newest.source = "cwl";
    newest.readAt = "2026-08-21 12:00:00";
    newest.grades[0].amount = *newest.grades[0].amount + 1;
    DrawPrizes older = filePrizes(k17500Tail, "2026050");
    older.source = "cwl";
    older.readAt = "2026-08-21 12:00:00";
    older.sales = *older.sales + 1;
    ASSERT_TRUE(storePrizes(db, {newest, older}));

    WebUpdateResult result = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(result.stored) << result.failure;
    // Every draw whose stored row differs is reported, the older ones too.
    EXPECT_EQ(result.prizesKept, (std::vector<std::string>{"2026090", "2026050"}));
    EXPECT_EQ(result.prizesStored, 113);
    newest.readAt.clear();
    older.readAt.clear();
    EXPECT_EQ(storedRow(db, "2026090"), newest);
    EXPECT_EQ(storedRow(db, "2026050"), older);
    EXPECT_EQ(prizesNote(result.prizesStored, result.prizesKept, result.prizesDisputed),
              "奖金记录：存入 113 期；期号 2026090、2026050 的奖金与已存的不同，保留已存的");
}

TEST(PrizesUpdate, EverySourceThatCarriesPrizesHasThemStored) {
    struct Case {
        SourceId source;
        const char* path;
        std::string answer;
        Result<SourceAnswer> (*parse)(std::string_view);
        // `prizes` counts the sample's draws. The zhcw sample covers 2025030..2025059 and the
        // database ends at 2025030, so 29 new draws plus the newest stored one give 30 rows.
        std::string newestStored;  // the sample's oldest draw
        std::string newest;        // its newest
        int prizes;                // rows stored: the new draws and the newest stored one
    };
    const Case cases[] = {
        {SourceId::Zhcw, kZhcwPath, zhcwAnswer(), &parseZhcwAnswer, "2025030", "2025059", 30},
        {SourceId::Cwl, kCwlPath, sourceFixture(kCwlPlain), &parseCwlAnswer, "2025060", "2026008",
         100},
        {SourceId::Com500, k500Path, sourceFixture(k500Table), &parse500Table, "2026046", "2026053",
         8},
    };
    for (const Case& c : cases) {
        const std::string name(sourceName(c.source));
        SCOPED_TRACE(name);
        ResultsServer server;
        server.serveAt(c.path, c.answer);
        TempDatabase temp(bundledDraws("2025001", c.newestStored));
        WebUpdateResult result = update(temp.db(), server, {c.source});
        ASSERT_TRUE(result.stored) << result.failure;
        EXPECT_EQ(latestIssues(temp.db(), 1).value().front(), c.newest);
        EXPECT_EQ(result.prizesStored, c.prizes);
        const auto answer = c.parse(c.answer);
        ASSERT_TRUE(answer);
        for (const SourceDraw& draw : answer->draws) {
            std::optional<DrawPrizes> expected = draw.prizes;
            ASSERT_TRUE(expected) << draw.draw.issue;
            // A row is tagged with the same name `sourceName` gives the source.
            expected->source = name;
            EXPECT_EQ(storedRow(temp.db(), draw.draw.issue), expected) << draw.draw.issue;
        }
    }
}

TEST(PrizesUpdate, AStoredRowLackingValuesTakesThemFromASourceThatAgrees) {
    ResultsServer server;
    // Storing 2026046..2026053 gives 8 rows, holding only the first two grades.
    server.serveAt(k500Path, sourceFixture(k500Table));  // grades 1 and 2 only
    TempDatabase temp(bundledDraws("2026001", "2026046"));
    Database& db = temp.db();
    WebUpdateResult first = update(db, server, {SourceId::Com500});
    ASSERT_TRUE(first.stored) << first.failure;
    ASSERT_EQ(first.prizesStored, 8);
    const auto partial = storedRow(db, "2026050");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->grade(3).count, std::nullopt);

    // The 17500 file gives every grade of the same draws: the rows are completed, the values
    // stored stay, and the row names both sources.
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    WebUpdateResult second = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(second.stored) << second.failure;
    EXPECT_TRUE(second.prizesKept.empty());
    // The 17500 file adds 107 rows and fills the missing grades of the 8 partial rows. The source
    // then reads "500+17500", and the values already stored are left as they were.
    EXPECT_EQ(second.prizesStored, 115);  // 107 rows new, 8 completed
    for (const char* issue : {"2026046", "2026050", "2026053"}) {
        DrawPrizes whole = filePrizes(k17500Tail, issue);
        whole.source = "500+17500";
        EXPECT_EQ(storedRow(db, issue), whole) << issue;
    }
    // Read again, nothing is left to fill.
    WebUpdateResult third = update(db, server, {SourceId::File17500});
    ASSERT_TRUE(third.stored) << third.failure;
    // A third update finds nothing missing, so no row counts as stored.
    EXPECT_EQ(third.prizesStored, 0);
}

// The real 500.com table with the pool of `issue` (five digits) changed.
std::string tableWithPool(std::string table, const std::string& issue, const std::string& from,
                          const std::string& to) {
    // The search starts at the cell holding the five-digit issue, so the first matching pool cell
    // after it is replaced. If either cell is missing, the expectation fails and the table is
    // returned unchanged.
    const std::string cell = "<td>" + from + "</td>";
    std::size_t pool = table.find(cell, table.find("<td>" + issue + "</td>"));
    EXPECT_NE(pool, std::string::npos) << issue;
    if (pool != std::string::npos) {
        table.replace(pool, cell.size(), "<td>" + to + "</td>");
    }
    return table;
}

TEST(PrizesUpdate, PrizesTheCheckingSourceGivesOtherwiseAreNotStored) {
    ResultsServer server;
    server.serveAt(k17500Path, sourceFixture(k17500Tail));
    // Only one pool value changes, by one unit, for 2026050; the draw numbers of both sources
    // still agree.
    server.serveAt(k500Path, tableWithPool(sourceFixture(k500Table), "26050", "1,470,262,206",
                                           "1,470,262,207"));
    TempDatabase temp(bundledDraws("2026001", "2026045"));
    Database& db = temp.db();
    WebUpdateResult result = update(db, server, {SourceId::File17500, SourceId::Com500});
    ASSERT_TRUE(result.stored) << result.failure;
    // The 500 table is used to check the 17500 file. All 70 new draws, 2026046..2026115, agree and
    // are stored.
    ASSERT_EQ(result.checkedWith, SourceId::Com500);
    EXPECT_EQ(result.inserted, 70);  // the draws agree: all stored
    EXPECT_EQ(result.prizesDisputed, std::vector<std::string>{"2026050"});
    EXPECT_EQ(storedRow(db, "2026050"), std::nullopt);
    // The other draws both sources give agree, prizes and all.
    EXPECT_EQ(storedRow(db, "2026051"), filePrizes(k17500Tail, "2026051"));
    // Prizes for 2026050 are left out because the sources disagree, so rows are stored for 114 of
    // the file's 115 draws.
    EXPECT_EQ(result.prizesStored, 114);
}

}  // namespace
}  // namespace strikeout
