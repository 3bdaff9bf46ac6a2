#include "core/ledger/ledger_store.h"

#include <gtest/gtest.h>

#include "core/db/draw_table.h"
#include "core/ledger/ledger_check.h"
#include "core/ledger/ledger_issue.h"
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
        auto entries = readLedger(db);
        auto head = readLedgerHead(db);
        EXPECT_TRUE(entries && head);
        return checkLedger(*entries, *head);
    }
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

}  // namespace
}  // namespace strikeout
