/*
 * Tests the pages source of runWebUpdate, which reads numbered list pages from a ResultsServer
 * until it reaches the page that holds the newest stored issue or an end rule stops it. The update
 * helper passes two callbacks, one gathering the progress labels and one gathering every draw
 * listed, and it then appends the final label. Tests seed TempDatabase with real draws and check
 * which pages were requested, the labels in order, the end reason and that only real draws were
 * stored.
 */
#include "core/draws/web_update.h"

#include <map>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/draws/page_text.h"
#include "tests/draws/results_server.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::fixturePage;
using testing::listPagePath;
using testing::ResultsServer;
using testing::TempDatabase;

// Built once on first use. A later draw with the same issue replaces an earlier one.
const std::map<std::string, Draw>& historyByIssue() {
    static const std::map<std::string, Draw> history = [] {
        std::map<std::string, Draw> byIssue;
        for (const Draw& draw : testing::realHistory()) {
            byIssue[draw.issue] = draw;
        }
        return byIssue;
    }();
    return history;
}

// The real draws from `newest` down to `oldest`, newest first.
std::vector<Draw> realDraws(const std::string& newest, const std::string& oldest) {
    // The map is in ascending order of issue text, which matches numeric order for issues of equal
    // width. Inserting each draw at the front leaves the newest first.
    std::vector<Draw> draws;
    for (const auto& [issue, draw] : historyByIssue()) {
        if (issue >= oldest && issue <= newest) {
            draws.insert(draws.begin(), draw);
        }
    }
    return draws;
}

struct UpdateRun {
    WebUpdateResult result;
    std::vector<std::string> labels;
    std::vector<PageDraw> listed;
};

UpdateRun update(Database& db, const std::string& site, int maxPages = 200) {
    UpdateRun run;
    WebUpdateOptions options;
    options.site = site;
    options.maxPages = maxPages;
    options.sources = {SourceId::Pages};
    run.result = runWebUpdate(db, options,
                              {[&run](const std::string& label) { run.labels.push_back(label); },
                               [&run](const std::vector<PageDraw>& draws) {
                                   run.listed.insert(run.listed.end(), draws.begin(), draws.end());
                               }});
    // The final label is appended after the callbacks' labels, so `labels.back()` is always the
    // result's label.
    run.labels.push_back(run.result.label);  // shown last, as the page and the CLI do
    return run;
}

// Every stored draw is the real one: nothing wrong was ever stored.
void expectOnlyRealDraws(Database& db, std::size_t count) {
    auto stored = readDraws(db, std::nullopt).value();
    EXPECT_EQ(stored.size(), count);
    for (const Draw& draw : stored) {
        auto real = historyByIssue().find(draw.issue);
        // An ASSERT inside this void helper returns only from the helper, not from the test that
        // called it.
        ASSERT_NE(real, historyByIssue().end()) << draw.issue;
        EXPECT_EQ(draw, real->second);
    }
}

class WebUpdateTest : public ::testing::Test {
protected:
    void serveRealPages() {
        // Pages 1 to 3 of the fixture list; any other page answers 404.
        for (int page = 1; page <= 3; ++page) {
            server.serve(page, fixturePage("list_" + std::to_string(page) + ".html"));
        }
    }
    ResultsServer server;
};

TEST_F(WebUpdateTest, AnEmptyTableTakesPageOneOnly) {
    serveRealPages();
    TempDatabase temp;
    UpdateRun run = update(temp.db(), server.site());
    EXPECT_EQ(server.seenPaths(), std::vector<std::string>{listPagePath(1)});
    EXPECT_EQ(run.labels,
              (std::vector<std::string>{"开始读取最新开奖结果....", "开始更新数据库....",
                                        "开奖记录更新完成！共更新 20 条（来源：pages）"}));
    EXPECT_EQ(run.result.inserted, 20);
    EXPECT_EQ(run.result.end, UpdateEnd::ReachedNewest);
    EXPECT_EQ(run.listed.size(), 20u);
    // Listed draws keep the page's text, leading zero included.
    EXPECT_EQ(run.listed.front().reds[0], "01") << "the list shows the page's two digits";
    expectOnlyRealDraws(temp.db(), 20);
    EXPECT_EQ(readDraws(temp.db(), 1).value().front().issue, "2017018");
}

TEST_F(WebUpdateTest, ReadsOnToThePageWithTheNewestStoredIssue) {
    serveRealPages();
    // 26 stored draws, from 2016100 to 2016125; the newest of them appears only on page 3, so all
    // three pages are read.
    TempDatabase temp(realDraws("2016125", "2016100"));
    UpdateRun run = update(temp.db(), server.site());
    EXPECT_EQ(server.seenPaths(),
              (std::vector<std::string>{listPagePath(1), listPagePath(2), listPagePath(3)}));
    // The site's list moved on by one draw between the reads of pages 1 and 2: it listed 2016152
    // at the foot of page 1 and again at the head of page 2, and 2016132 on neither page 2 nor
    // page 3. The draws after that gap wait until a reading gives it.
    const std::string done =
        "开奖记录更新完成！共更新 6 条（来源：pages）；缺少期号 2016132，其后的 39 "
        "条新记录暂未存入";
    EXPECT_EQ(run.labels, (std::vector<std::string>{"开始读取最新开奖结果....", "已读取：40条",
                                                    "已读取：60条", "开始更新数据库....", done}));
    // Three pages of 20 rows give the 60 listed draws; 2016126 to 2016131 are stored (6), then the
    // gap at 2016132 holds back 39.
    EXPECT_EQ(run.result.pagesRead, 3);
    ASSERT_EQ(run.listed.size(), 60u) << "stored draws are listed too";
    EXPECT_EQ(run.listed.front().issue, "2017018");
    EXPECT_EQ(run.listed.back().issue, "2016112");
    EXPECT_FALSE(updateComplete(run.result));
    expectOnlyRealDraws(temp.db(), 26 + 6);
    EXPECT_EQ(readDraws(temp.db(), 1).value().front().issue, "2016131");

    UpdateRun again = update(temp.db(), server.site());
    EXPECT_EQ(again.result.inserted, 0);
    EXPECT_EQ(again.labels.back(),
              "开奖记录更新完成！共更新 0 条（来源：pages）；缺少期号 2016132，其后的 39 "
              "条新记录暂未存入");
    expectOnlyRealDraws(temp.db(), 26 + 6);

    // Page 1 read again after the list moved on gives the draws from the gap on.
    TempDatabase joined(realDraws("2016135", "2016100"));
    // This history already reaches past the gap at 2016132, so the draws the pages give after it
    // join on without a hole.
    EXPECT_TRUE(updateComplete(update(joined.db(), server.site()).result));
}

TEST_F(WebUpdateTest, ANewestIssueOnPageOneAddsOnlyTheMissingDraws) {
    serveRealPages();
    TempDatabase temp(realDraws("2017010", "2017001"));
    UpdateRun run = update(temp.db(), server.site());
    // 2017010 is on page 1, so page 2 is never requested and 2017011 to 2017018 with 2016152 and
    // 2016153 make the 10 new draws.
    EXPECT_EQ(server.seenPaths().size(), 1u);
    EXPECT_EQ(run.labels.back(), "开奖记录更新完成！共更新 10 条（来源：pages）")
        << "2017018 to 2017011 and 2016153, 2016152";
    expectOnlyRealDraws(temp.db(), 20);
}

TEST_F(WebUpdateTest, TheLoopEndsWhenThePagesGiveOut) {
    const std::string list1 = fixturePage("list_1.html");
    // Keeps page 1 to 100 characters past the start of the 2017013 row, so 2017018 to 2017014 (5
    // rows) are whole and that row is cut.
    const std::string cut = list1.substr(0, list1.find("<td align=\"center\">2017013") + 100);
    struct Case {
        const char* what;
        std::map<int, std::string> pages;  // the pages served; others answer 404
        bool serverDown;
        int maxPages;
        UpdateEnd end;
        int pagesRead;
        int inserted;
        const char* note;  // null: the site could not be read at all
    };
    const std::string empty = fixturePage("list_empty_rows.html");
    const std::string list2 = fixturePage("list_2.html");
    // clang-format off
    const Case cases[] = {
        {"server down",         {},                     true,  200, UpdateEnd::EmptyPage,  1, 0,  nullptr},
        {"empty body",          {{1, ""}},              false, 200, UpdateEnd::EmptyPage,  1, 0,  nullptr},
        {"404 first",           {},                     false, 200, UpdateEnd::NoDrawRows, 1, 0,  "（第 1 页没有开奖记录"},
        {"404 after one page",  {{1, list1}},           false, 200, UpdateEnd::NoDrawRows, 2, 20, "（第 2 页没有开奖记录"},
        {"page without rows",   {{1, list1}, {2, empty}}, false, 200, UpdateEnd::NoDrawRows, 2, 20, "（第 2 页没有开奖记录"},
        {"page cut in a row",   {{1, cut}},             false, 200, UpdateEnd::NoDrawRows, 2, 5,  "（第 2 页没有开奖记录"},
        {"page limit",          {{1, list1}, {2, list2}}, false, 2, UpdateEnd::PageLimit,  2, 39, "（已读取 2 页"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsServer site;
        for (const auto& [page, body] : c.pages) {
            site.serve(page, body);
        }
        if (c.serverDown) {
            site.stop();
        }
        // Stored history that no page lists, so only the end rules can stop the loop.
        TempDatabase temp(realDraws("2015010", "2015001"));
        // The label is checked only for its beginning, found by rfind at position 0.
        UpdateRun run = update(temp.db(), site.site(), c.maxPages);
        EXPECT_EQ(run.result.end, c.end);
        EXPECT_EQ(run.result.pagesRead, c.pagesRead);
        EXPECT_EQ(run.result.inserted, c.inserted);
        const std::string expected =
            c.note == nullptr
                ? std::string("无法读取开奖网站")
                : "开奖记录更新完成！共更新 " + std::to_string(c.inserted) + " 条" + c.note;
        EXPECT_EQ(run.labels.back().rfind(expected, 0), 0u) << run.labels.back();
        expectOnlyRealDraws(temp.db(), 10 + static_cast<std::size_t>(c.inserted));
    }
}

TEST_F(WebUpdateTest, AStopRequestEndsTheReading) {
    serveRealPages();
    TempDatabase temp(realDraws("2016125", "2016100"));
    CancelFlag stop;
    // The stop is asked for before the update starts; page 1 is still read but nothing is stored.
    stop.request();
    WebUpdateOptions options;
    options.site = server.site();
    options.cancel = &stop;
    options.sources = {SourceId::Pages};
    WebUpdateResult result = runWebUpdate(temp.db(), options);
    EXPECT_EQ(result.end, UpdateEnd::Stopped);
    EXPECT_EQ(result.pagesRead, 1);
    EXPECT_EQ(result.label, "已停止");
    expectOnlyRealDraws(temp.db(), 26);
}

TEST_F(WebUpdateTest, WithoutADatabaseTheDrawsAreListedAndReportedNotStored) {
    serveRealPages();
    // A default Database is never opened, so draws are read and listed but none is stored.
    Database closed;
    UpdateRun run = update(closed, server.site());
    EXPECT_EQ(run.listed.size(), 20u);
    EXPECT_EQ(run.result.inserted, 0);
    EXPECT_FALSE(run.result.stored);
    EXPECT_EQ(run.labels.back(), "更新失败，开奖记录未存入数据库：没有打开数据库");
}

TEST_F(WebUpdateTest, ALockHeldElsewhereEndsTheUpdateWithNothingStored) {
    serveRealPages();
    TempDatabase temp(realDraws("2016125", "2016100"));
    Database other;
    ASSERT_TRUE(other.open(temp.path()));
    // BEGIN IMMEDIATE takes the write lock on the other connection and holds it until the ROLLBACK
    // below.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    // The 50 ms busy timeout is in force only while db is opened, then put back to 5000 for
    // connections opened later.
    Database::setBusyTimeoutMs(50);
    Database db;
    ASSERT_TRUE(db.open(temp.path()));
    Database::setBusyTimeoutMs(5000);
    UpdateRun run = update(db, server.site());
    EXPECT_FALSE(run.result.stored);
    EXPECT_EQ(run.result.inserted, 0);
    EXPECT_EQ(run.labels.back(), "更新失败，开奖记录未存入数据库：database is locked");
    EXPECT_EQ(run.listed.size(), 60u) << "the draws read are still listed";
    ASSERT_TRUE(other.execute("ROLLBACK"));
    expectOnlyRealDraws(temp.db(), 26);
}

// A page from the real one with some rows changed into draws that cannot be real.
std::string pageWithImpossibleDraws() {
    std::string page = fixturePage("list_1.html");
    // Replaces the first match only; a missing pattern fails the expectation and returns from the
    // lambda, leaving the page unchanged.
    auto replaceOnce = [&page](const std::string& from, const std::string& to) {
        const std::size_t at = page.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        page.replace(at, from.size(), to);
    };
    // 2017018 (2017-02-16): 01 02 03 17 25 31 + 09
    replaceOnce("<em class=\"rr\">01</em>", "<em class=\"rr\">34</em>");
    replaceOnce("<em class=\"rr\">02</em>", "<em class=\"rr\">00</em>");
    replaceOnce("<td align=\"center\">2017017</td>", "<td align=\"center\">9999999</td>");
    replaceOnce("<td align=\"center\">2017016</td>", "<td align=\"center\">0000001</td>");
    replaceOnce("<td align=\"center\">2017-02-09</td>", "<td align=\"center\">2017-02-30</td>");
    return page;
}

TEST_F(WebUpdateTest, ImpossibleDrawsArePassedOverAndCounted) {
    server.serve(1, pageWithImpossibleDraws());
    TempDatabase temp(realDraws("2016153", "2016150"));
    UpdateRun run = update(temp.db(), server.site());
    EXPECT_TRUE(run.result.stored);
    // The four rows skipped are 2017018, the two renumbered issues and the row dated 2017-02-30.
    // Of the 16 valid rows, 2016152 and 2016153 are already stored, which leaves 14 new.
    EXPECT_EQ(run.result.skipped, 4);
    EXPECT_EQ(run.result.inserted, 14);
    EXPECT_EQ(run.labels.back(),
              "开奖记录更新完成！共更新 14 条，跳过 4 条无效记录（来源：pages）");
    EXPECT_EQ(run.listed.size(), 20u) << "every row read is listed";
    expectOnlyRealDraws(temp.db(), 4 + 14);

    // A bogus newest issue could never be stored, so it cannot stop later updates.
    server.serve(1, fixturePage("list_1.html"));
    UpdateRun again = update(temp.db(), server.site());
    // The real page gives the 4 rows that were skipped before, bringing the total to 22.
    EXPECT_EQ(again.labels.back(), "开奖记录更新完成！共更新 4 条（来源：pages）");
    expectOnlyRealDraws(temp.db(), 22);
}

}  // namespace
}  // namespace strikeout
