#include "core/ledger/ledger_store.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/db/query.h"
#include "core/ledger/ledger_check.h"
#include "core/ledger/ledger_head_copy.h"
#include "core/ledger/ledger_issue.h"
#include "core/ledger/ledger_report.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {
using testing::sampleDraws;
using testing::TempDatabase;

constexpr const char* kMorning = "2026-12-14T08:00:00Z";
constexpr const char* kNoon = "2026-12-14T12:00:00Z";

// Draws 2020001..2020005 stored; plays for the next draw and one for a stored draw.
struct LedgerFixture : ::testing::Test {
    TempDatabase temp{sampleDraws(5)};
    Database& db = temp.db();

    std::vector<LedgerEntry> record(const std::string& issue, std::vector<PlayToRecord> plays) {
        auto done = recordPlays(db, issue, plays, kMorning);
        EXPECT_TRUE(done) << done.error();
        return done ? *done : std::vector<LedgerEntry>{};
    }
    LedgerFindings check() {
        auto checked = readCheckedLedger(db);
        EXPECT_TRUE(checked) << checked.error();
        return checked ? checked->findings : LedgerFindings{};
    }
    std::string copyPath() const { return ledgerHeadCopyPath(temp.path()); }
    std::string copyText() const { return testing::fileContents(copyPath()); }
    LedgerHead head() { return *readLedgerHead(db); }
};

TEST_F(LedgerFixture, PlaysAreRecordedInOrderAndAPlayForAStoredDrawIsMarkedLate) {
    const auto ahead = record(
        "2020006", {{"01 02 03 04 05 06+07", 1, false}, {"01 02 03 04 05 06 07+08", 5, false}});
    const auto late = record("2020005", {{"01 02 03 04 05 06+07", 1, false}});
    auto entries = readLedger(db);
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries->size(), 3U);
    EXPECT_EQ((*entries)[0].id, 1);
    EXPECT_EQ((*entries)[1].multiple, 5);
    EXPECT_EQ((*entries)[2].newestDraw, "2020005");
    EXPECT_FALSE((*entries)[0].late());
    EXPECT_TRUE((*entries)[2].late());
    EXPECT_EQ((*entries)[2].previous, (*entries)[1].digest);
    EXPECT_TRUE(check().whole()) << ledgerFindingsText(check());
    EXPECT_EQ(ledgerFindingsText(check()), "我的投注完好：3 条记录");
}

TEST_F(LedgerFixture, BadPlaysAreRefusedAndNothingIsWritten) {
    const struct {
        std::string issue;
        PlayToRecord play;
        const char* message;
    } cases[] = {
        {"20206", {"01 02 03 04 05 06+07", 1, false}, "期号“20206”不是双色球的期号（7 位数字）"},
        {"2020006", {"01 02 03 04 05 06+07", 0, false}, "倍数要在 1 到 99 之间：0"},
        {"2020006", {"01 02 03 04 05 06+07", 100, false}, "倍数要在 1 到 99 之间：100"},
        {"2020006", {"01 02 03 04 05 06+07", 1, true}, "双色球没有追加"},
        {"2020006", {"", 1, false}, "要记下的一注是空的"},
    };
    for (const auto& c : cases) {
        auto done =
            recordPlays(db, c.issue, {{"01 02 03 04 05 06+07", 1, false}, c.play}, kMorning);
        ASSERT_FALSE(done) << c.message;
        EXPECT_EQ(done.error(), c.message);
    }
    EXPECT_TRUE(readLedger(db)->empty());
    EXPECT_EQ(readLedgerHead(db)->rows, 0);
}

// Draws 2020001..2020005, all of 2020-01-01, and today 2026-12-14: the draws to come run on
// the calendar up to a week from today.
TEST_F(LedgerFixture, APlayIsRecordedOnlyForAStoredDrawOrOneToCome) {
    const struct {
        const char* issue;
        const char* refusal;  // "" when recorded
    } cases[] = {
        {"2020003", ""},  // stored: late
        {"2020006", ""},
        {"2026148", ""},
        {"2026000", "期号 2026000 没有一期可买：还没开奖的是 2020006 至 2026152"},
        {"0000001", "期号 0000001 没有一期可买：还没开奖的是 2020006 至 2026152"},
        {"9999999", "期号 9999999 没有一期可买：还没开奖的是 2020006 至 2026152"},
        {"2026153", "期号 2026153 没有一期可买：还没开奖的是 2020006 至 2026152"},
        {"2027001", "期号 2027001 没有一期可买：还没开奖的是 2020006 至 2026152"},
    };
    for (const auto& c : cases) {
        auto done = recordPlays(db, c.issue, {{"01 02 03 04 05 06+07", 1, false}}, kMorning);
        if (*c.refusal == '\0') {
            EXPECT_TRUE(done) << c.issue << ": " << done.error();
        } else {
            ASSERT_FALSE(done) << c.issue;
            EXPECT_EQ(done.error(), c.refusal);
        }
    }
    EXPECT_EQ(readLedger(db)->size(), 3U);
}

TEST(ComingIssues, FollowTheGamesCalendarAcrossTheYear) {
    using std::chrono::day;
    using std::chrono::month;
    using std::chrono::year;
    const auto on = [](int y, unsigned m, unsigned d) {
        return std::chrono::year_month_day{year{y}, month{m}, day{d}};
    };
    using Issues = std::vector<std::string>;
    // 2026096 was drawn on Thursday 2026-08-20; 双色球 draws on Tuesday, Thursday and Sunday.
    EXPECT_EQ(comingIssues(kShuangseqiu, "2026096", "2026-08-20", on(2026, 8, 21)),
              (Issues{"2026097", "2026098", "2026099"}));
    // From Sunday 2026-12-27 the year turns after two more draws.
    EXPECT_EQ(comingIssues(kShuangseqiu, "2026151", "2026-12-27", on(2026, 12, 28)),
              (Issues{"2026152", "2026153", "2027001"}));
    // 大乐透 draws on Monday, Wednesday and Saturday; its issue has a two-digit year.
    EXPECT_EQ(comingIssues(kDaletou, "26115", "2026-12-12", on(2026, 12, 12)),
              (Issues{"26116", "26117", "26118"}));
    EXPECT_TRUE(comingIssues(kShuangseqiu, "26115", "2026-12-12", on(2026, 12, 12)).empty());
}

TEST_F(LedgerFixture, APlayIsWithdrawnOnceAndOnlyBeforeItsDraw) {
    record("2020006", {{"01 02 03 04 05 06+07", 1, false}});
    record("2020005", {{"01 02 03 04 05 06+07", 1, false}});
    auto withdrawn = withdrawPlay(db, 1, kNoon);
    ASSERT_TRUE(withdrawn) << withdrawn.error();
    EXPECT_EQ(withdrawn->kind, LedgerKind::Withdrawal);
    EXPECT_EQ(withdrawn->withdraws, 1);
    EXPECT_EQ(withdrawn->id, 3);

    const struct {
        std::int64_t id;
        const char* message;
    } refused[] = {
        {1, "编号 1 的一注已经撤回了"},
        {2, "第 2020005 期已经开奖，编号 2 的一注不能再撤回"},
        {3, "我的投注里没有编号 3 的一注"},
        {9, "我的投注里没有编号 9 的一注"},
    };
    for (const auto& r : refused) {
        auto again = withdrawPlay(db, r.id, kNoon);
        ASSERT_FALSE(again) << r.id;
        EXPECT_EQ(again.error(), r.message);
    }
    // The play stays as it was recorded, beside its withdrawal.
    auto entries = readLedger(db);
    ASSERT_EQ(entries->size(), 3U);
    EXPECT_EQ((*entries)[0].play, "01 02 03 04 05 06+07");
    EXPECT_TRUE(check().whole());
}

TEST_F(LedgerFixture, RowsCannotBeChangedOrRemovedThroughTheDatabase) {
    record("2020006", {{"01 02 03 04 05 06+07", 1, false}});
    auto changed = db.execute("UPDATE ledger SET multiple = 2");
    ASSERT_FALSE(changed);
    EXPECT_NE(changed.error().find("我的投注的记录不能改动"), std::string::npos) << changed.error();
    auto removed = db.execute("DELETE FROM ledger");
    ASSERT_FALSE(removed);
    EXPECT_NE(removed.error().find("我的投注的记录不能删除"), std::string::npos) << removed.error();
}

// Whoever drops the guards and edits the table is still found out: a changed row by its own
// digest, a removed row by the next row's link or, for the last rows, by the head.
TEST_F(LedgerFixture, AChangedRemovedOrAddedRowShows) {
    record("2020006", {{"01 02 03 04 05 06+07", 1, false},
                       {"01 02 03 04 05 08+07", 1, false},
                       {"01 02 03 04 05 09+07", 1, false}});
    ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_update"));
    ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_delete"));
    const struct {
        const char* edit;
        const char* problem;
    } cases[] = {
        {"UPDATE ledger SET multiple = 9 WHERE id = 2", "编号 2 的记录与记下时不同：被改动过"},
        {"DELETE FROM ledger WHERE id = 2",
         "编号 3 之前的记录与记下时不同：有记录被删除、改动或插入"},
        {"DELETE FROM ledger WHERE id = 3",
         "记下的最后一条记录是第 3 条，现在有 2 条：最后的记录被删除、改动或添加过"},
        {"UPDATE ledger SET recorded_at = '2026-12-01T00:00:00Z' WHERE id = 1",
         "编号 1 的记录与记下时不同：被改动过"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db.execute("SAVEPOINT edit"));
        ASSERT_TRUE(db.execute(c.edit));
        const LedgerFindings findings = check();
        ASSERT_FALSE(findings.problems.empty()) << c.edit;
        EXPECT_EQ(findings.problems.front(), c.problem) << c.edit;
        ASSERT_TRUE(db.execute("ROLLBACK TO edit"));
        ASSERT_TRUE(db.execute("RELEASE edit"));
    }
    EXPECT_TRUE(check().whole());
}

// The rows as they stand with every digest and the head worked out again, as whoever edits rows
// and then rebuilds the chain leaves them.
void rebuildChain(Database& db) {
    auto entries = readLedger(db);
    ASSERT_TRUE(entries);
    std::string previous;
    for (LedgerEntry& entry : *entries) {
        entry.previous = previous;
        entry.digest = entryDigest(entry);
        previous = entry.digest;
        ASSERT_TRUE(db.execute("UPDATE ledger SET previous = ?, digest = ? WHERE id = ?",
                               {entry.previous, entry.digest, entry.id}));
    }
    ASSERT_TRUE(db.execute("UPDATE ledger_head SET rows = ?, digest = ?",
                           {static_cast<std::int64_t>(entries->size()), previous}));
}

// Edits that leave the rows and ledger_head agreeing with each other, made by hand on the file
// (the guards dropped, committed): each disagrees with the head kept outside the database.
TEST(LedgerHeadCopy, EditsThatAgreeWithThemselvesDisagreeWithTheCopyOutside) {
    const struct {
        const char* name;
        std::function<void(Database&)> edit;
        const char* problem;
    } cases[] = {
        {"the last row removed and the head set to the row before",
         [](Database& db) {
             ASSERT_TRUE(db.execute("DELETE FROM ledger WHERE id = 3"));
             ASSERT_TRUE(
                 db.execute("UPDATE ledger_head SET rows = 2, digest = (SELECT digest "
                            "FROM ledger WHERE id = 2)"));
         },
         "记着 3 条记录，数据库里只有 2 条：记录被删除过，或数据库换成了旧的副本"},
        {"every row removed and the head reset",
         [](Database& db) {
             ASSERT_TRUE(db.execute("DELETE FROM ledger"));
             ASSERT_TRUE(db.execute("UPDATE ledger_head SET rows = 0, digest = ''"));
         },
         "记着 3 条记录，数据库里只有 0 条：记录被删除过，或数据库换成了旧的副本"},
        {"a multiple of 99 and the chain rebuilt",
         [](Database& db) {
             ASSERT_TRUE(db.execute("UPDATE ledger SET multiple = 99 WHERE id = 1"));
             rebuildChain(db);
         },
         "与数据库里的 3 条记录不符：记录被改动过，整条链被重新算过"},
        {"a row added with its digest and the head",
         [](Database& db) {
             ASSERT_TRUE(
                 db.execute("INSERT INTO ledger SELECT 4, kind, issue, play, multiple, "
                            "add_on, recorded_at, newest_draw, withdraws, previous, "
                            "digest FROM ledger WHERE id = 1"));
             rebuildChain(db);
         },
         "只记着 3 条记录，数据库里有 4 条：有记录不是本程序添加的"},
        {"a kind no write of the program gives",
         [](Database& db) { ASSERT_TRUE(db.execute("UPDATE ledger SET kind = 'gift'")); },
         "编号 1 的记录种类“gift”不是本程序写下的：被改动过"},
        {"an unknown kind with the chain rebuilt",
         [](Database& db) {
             ASSERT_TRUE(db.execute("UPDATE ledger SET kind = 'Play' WHERE id = 2"));
             rebuildChain(db);
         },
         "编号 2 的记录种类“Play”不是本程序写下的：被改动过"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDatabase temp{testing::sampleDraws(5)};
        Database& db = temp.db();
        ASSERT_TRUE(recordPlays(db, "2020005", {{"01 02 03 04 05 06+07", 1, false}}, kMorning));
        ASSERT_TRUE(recordPlays(
            db, "2020006", {{"01 02 03 04 05 08+07", 1, false}, {"01 02 03 04 05 09+07", 1, false}},
            kMorning));
        ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_update"));
        ASSERT_TRUE(db.execute("DROP TRIGGER ledger_rows_kept_on_delete"));
        c.edit(db);
        auto report = ledgerReport(db);
        ASSERT_TRUE(report) << report.error();
        const LedgerFindings& findings = report->findings;
        ASSERT_FALSE(findings.whole());
        const std::string text = ledgerFindingsText(findings);
        EXPECT_EQ(text.rfind("我的投注有改动的痕迹：", 0), 0U) << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        // Every later check says the same: nothing settles a copy that vouches for another head,
        // not even a new play.
        ASSERT_TRUE(recordPlays(db, "2020006", {{"01 02 03 04 05 10+07", 1, false}}, kMorning));
        EXPECT_FALSE(readCheckedLedger(db)->findings.whole());
    }
}

// A write puts down both heads before it commits and the new one alone after: a process that
// ends between leaves a copy that vouches for either, which the next write settles.
TEST_F(LedgerFixture, TheCopyFollowsEveryWriteAndAnInterruptedOneNeverCriesTamper) {
    record("2020006", {{"01 02 03 04 05 06+07", 1, false}, {"01 02 03 04 05 08+07", 1, false}});
    const LedgerHead two = head();
    EXPECT_EQ(copyText(), "strikeout 我的投注记录头\nhead 2 " + two.digest + "\n");
    ASSERT_TRUE(withdrawPlay(db, 1, kNoon));
    const LedgerHead three = head();
    EXPECT_EQ(copyText(), "strikeout 我的投注记录头\nhead 3 " + three.digest + "\n");

    const LedgerHead other{4, std::string(64, 'a')};
    const struct {
        const char* name;
        LedgerHeadCopy copy;
    } interrupted[] = {
        {"ended after its commit", {two, three}},
        {"ended before its commit", {three, other}},
    };
    for (const auto& c : interrupted) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeLedgerHeadCopy(copyPath(), c.copy));
        const LedgerFindings findings = check();
        EXPECT_TRUE(findings.whole()) << ledgerFindingsText(findings);
        EXPECT_TRUE(findings.notes.empty());
    }
    record("2020006", {{"01 02 03 04 05 09+07", 1, false}});
    EXPECT_EQ(copyText(), "strikeout 我的投注记录头\nhead 4 " + head().digest + "\n");

    // A database that had no copy yet: written at the first read, which says what it cannot
    // vouch for.
    std::filesystem::remove(copyPath());
    LedgerFindings findings = check();
    EXPECT_TRUE(findings.whole());
    EXPECT_EQ(ledgerFindingsText(findings),
              "我的投注完好：4 条记录\n数据库外还没有记录头的副本，现已写下（" + copyPath() +
                  "）：它只能为此后的记录作证");
    EXPECT_EQ(copyText(), "strikeout 我的投注记录头\nhead 4 " + head().digest + "\n");
    EXPECT_TRUE(check().notes.empty());

    // A copy that is not the program's is no evidence either way, and is kept as it is.
    std::ofstream(copyPath()) << "strikeout 我的投注记录头\nhead 4 xyz\n";
    findings = check();
    ASSERT_FALSE(findings.whole());
    EXPECT_EQ(findings.problems.front(),
              "数据库外的记录头副本无法核对：" + copyPath() + " 不是本程序写下的记录头");
}

// A reader on its own connection while another records plays: the rows and the head it reads
// belong together, and the copy it reads with them never makes a write in progress look like an
// edit.
TEST(LedgerHeadCopy, ACheckWhileAnotherProcessRecordsNeverCriesTamper) {
    testing::TempDatabase temp{testing::sampleDraws(5)};
    // Enough rows that reading them takes a while, as it does in a player's years of plays.
    ASSERT_TRUE(recordPlays(temp.db(), "2020006",
                            std::vector<PlayToRecord>(3000, {"01 02 03 04 05 06+07", 1, false}),
                            kMorning));
    temp.db().close();
    std::atomic<bool> writing{true};
    std::string writerFailure;  // the writer's stop, which ends the reading too
    std::thread writer([&] {
        Database db;
        if (!db.open(temp.path())) {
            writerFailure = "the database did not open";
        }
        for (int i = 0; i < 80 && writerFailure.empty(); ++i) {
            auto recorded =
                recordPlays(db, "2020006", {{"01 02 03 04 05 06+07", 1, false}}, kMorning);
            if (!recorded) {
                writerFailure = recorded.error();
            }
        }
        writing = false;
    });
    Database reader;
    const bool opened = static_cast<bool>(reader.open(temp.path(), Access::ReadOnly));
    int checks = 0;
    std::vector<std::string> cries;
    std::string readerFailure;
    while (opened && readerFailure.empty() && (writing || checks == 0)) {
        auto checked = readCheckedLedger(reader);
        if (!checked) {
            readerFailure = checked.error();
            break;
        }
        ++checks;
        if (!checked->findings.whole()) {
            cries.push_back(ledgerFindingsText(checked->findings));
        }
    }
    writer.join();
    ASSERT_TRUE(opened);
    ASSERT_EQ(writerFailure, "");
    ASSERT_EQ(readerFailure, "");
    EXPECT_TRUE(cries.empty()) << cries.size() << " of " << checks << " checks: " << cries.front();
    EXPECT_EQ(readCheckedLedger(reader)->findings.rows, 3080U);
}

}  // namespace
}  // namespace strikeout
