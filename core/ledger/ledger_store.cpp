/*
 * Keeps 我的投注 as a chain of rows in the ledger table. Each new row gets the next id, the previous
 * row's digest, and its own digest. The ledger_head row keeps the row count and the newest digest.
 * Each write (recordPlays, withdrawPlay) runs inside one transaction: it appends rows, writes the
 * head, announces the old and new heads in a copy outside the database, commits, and then settles
 * the copy on the new head. A withdrawal is a row of its own that names the play's id. The code
 * here only inserts and updates the head; it never deletes rows.
 */
#include "core/ledger/ledger_store.h"

#include <ctime>
#include <optional>

#include "core/common/os_time.h"
#include "core/db/draw_table.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/ledger/ledger_head_copy.h"
#include "core/ledger/ledger_issue.h"

namespace strikeout {
namespace {

// The length is checked first, then every character must be an ASCII digit.
Status issueOfGame(const Game& game, const std::string& issue) {
    bool digits = issue.size() == static_cast<std::size_t>(game.issueDigits);
    for (char c : issue) {
        digits = digits && c >= '0' && c <= '9';
    }
    if (!digits) {
        return Error{"期号“" + issue + "”不是" + std::string(game.name) + "的期号（" +
                     std::to_string(game.issueDigits) + " 位数字）"};
    }
    return success();
}

// This column order fixes the indexes readRows reads by and the order of the INSERT's values.
constexpr const char* kColumns =
    "id, kind, issue, play, multiple, add_on, recorded_at, newest_draw, withdraws, previous, "
    "digest";

// `tail` is appended to the SELECT as SQL, with its placeholders bound from `params`.
Result<std::vector<LedgerEntry>> readRows(Database& db, const std::string& tail,
                                          const SqlParams& params = {}) {
    Query query(db, std::string("SELECT ") + kColumns + " FROM ledger " + tail, params);
    std::vector<LedgerEntry> entries;
    // Steps through the rows until next() reports none left. A failing step fails the whole read,
    // and the rows read so far are discarded.
    while (true) {
        const Result<bool> row = query.next();
        if (!row) {
            return Error{"无法读取我的投注：" + row.error()};
        }
        if (!*row) {
            return entries;
        }
        LedgerEntry& entry = entries.emplace_back();
        entry.id = query.integer(0);
        if (!ledgerKindOfWord(query.text(1), entry.kind)) {
            // Kept as read, for the digest and for the check, which refuses it.
            entry.kind = LedgerKind::Play;
            entry.unknownKind = std::string(query.text(1));
        }
        entry.issue = std::string(query.text(2));
        entry.play = std::string(query.text(3));
        entry.multiple = static_cast<int>(query.integer(4));
        entry.addOn = query.integer(5) != 0;
        entry.recordedAt = std::string(query.text(6));
        entry.newestDraw = std::string(query.text(7));
        entry.withdraws = query.integer(8);
        entry.previous = std::string(query.text(9));
        entry.digest = std::string(query.text(10));
    }
}

// Adds the row after `head`, filling its id, previous and digest, and moves the head on.
Status appendRow(Database& db, LedgerEntry& entry, LedgerHead& head) {
    // The id is one past the greatest stored id, or 1 on an empty table. Rows added earlier in the
    // same transaction are seen, so several plays get consecutive ids.
    Query last(db, "SELECT coalesce(max(id), 0) FROM ledger");
    const Result<bool> row = last.next();
    if (!row || !*row) {
        return Error{"无法读取我的投注：" + (row ? std::string("没有结果") : row.error())};
    }
    entry.id = last.integer(0) + 1;
    // id and previous are set before entryDigest runs, so the digest is computed with them in
    // place, and the new row follows the head's digest.
    entry.previous = head.digest;
    entry.digest = entryDigest(entry);
    // Only a withdrawal stores a withdraws value; every other row gets NULL.
    const SqlValue withdraws =
        entry.kind == LedgerKind::Withdrawal ? SqlValue(entry.withdraws) : SqlValue();
    if (auto done = db.execute(
            std::string("INSERT INTO ledger (") + kColumns +
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {entry.id, std::string(ledgerKindWord(entry.kind)), entry.issue, entry.play,
             static_cast<std::int64_t>(entry.multiple), static_cast<std::int64_t>(entry.addOn),
             entry.recordedAt, entry.newestDraw, withdraws, entry.previous, entry.digest});
        !done) {
        return Error{"无法写入我的投注：" + done.error()};
    }
    // The head moves only after the insert succeeds, so a failed insert leaves it at the last row
    // written.
    head.rows += 1;
    head.digest = entry.digest;
    return success();
}

Status writeHead(Database& db, const LedgerHead& head) {
    // The UPDATE has no WHERE, so it sets every ledger_head row; readLedgerHead reads only the
    // first.
    if (auto done =
            db.execute("UPDATE ledger_head SET rows = ?, digest = ?", {head.rows, head.digest});
        !done) {
        return Error{"无法写入我的投注：" + done.error()};
    }
    return success();
}

// Puts the head before and the head after down in the copy outside the database, before the
// write commits (the caller holds the write lock). A copy that vouches for neither is left as it
// is: it goes on saying what it last knew, and the check goes on saying that the two differ.
Status announceHead(Database& db, const LedgerHead& before, const LedgerHead& after) {
    // With no path there is no copy to keep.
    if (db.path().empty()) {
        return success();
    }
    const std::string path = ledgerHeadCopyPath(db.path());
    auto copy = readLedgerHeadCopy(path);
    // A copy that cannot be read is left untouched. A missing copy is written fresh.
    if (!copy || (*copy && !(*copy)->vouchesFor(before))) {
        return success();
    }
    // This is written before the commit, so whether the commit lands or not, the database's head
    // is one of the two the copy names.
    if (auto written = writeLedgerHeadCopy(path, {before, after}); !written) {
        return Error{"无法写入我的投注：" + written.error()};
    }
    return success();
}

// Writes the head, announces it outside the database, commits, and then settles the copy on the
// new head.
Status finishWrite(Database& db, Transaction& transaction, const LedgerHead& before,
                   const LedgerHead& after) {
    // The order matters: head, then copy, then commit. A failure at any step returns before the
    // commit.
    if (auto written = writeHead(db, after); !written) {
        return written;
    }
    if (auto announced = announceHead(db, before, after); !announced) {
        return announced;
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{"无法写入我的投注：" + committed.error()};
    }
    // Best effort: until it is done the copy vouches for both heads, and the next write settles
    // it.
    (void)settleLedgerHeadCopy(db);
    return success();
}

// Returns "" when no draw is stored.
Result<std::string> newestStoredIssue(Database& db) {
    auto greatest = greatestIssue(db);
    if (!greatest) {
        return Error{greatest.error()};
    }
    return greatest->value_or(std::string());
}

}  // namespace

Result<LedgerHead> readLedgerHead(Database& db) {
    Query query(db, "SELECT rows, digest FROM ledger_head");
    const Result<bool> row = query.next();
    if (!row) {
        return Error{"无法读取我的投注：" + row.error()};
    }
    if (!*row) {
        return LedgerHead{};
    }
    return LedgerHead{query.integer(0), std::string(query.text(1))};
}

// Every play is checked before the transaction opens, so one bad play stops the whole call before
// any row is written.
Result<std::vector<LedgerEntry>> recordPlays(Database& db, const std::string& issue,
                                             const std::vector<PlayToRecord>& plays,
                                             const std::string& now) {
    const Game& game = db.game();
    if (auto fits = issueOfGame(game, issue); !fits) {
        return Error{fits.error()};
    }
    for (const PlayToRecord& play : plays) {
        if (play.play.empty()) {
            return Error{"要记下的一注是空的"};
        }
        if (play.multiple < 1 || play.multiple > kMostMultiple) {
            return Error{"倍数要在 1 到 " + std::to_string(kMostMultiple) + " 之间：" +
                         std::to_string(play.multiple)};
        }
        if (play.addOn && game.addOnPrice == 0) {
            return Error{std::string(game.name) + "没有追加"};
        }
    }
    // The day in Beijing decides which issues count as still to come.
    const auto today = beijingDayOf(now);
    if (!today) {
        return Error{"记录时间“" + now + "”不是 UTC 时间"};
    }
    // The issue check, the head read and the appends all run in this one transaction.
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    auto fault = playIssueFault(db, issue, *today);
    if (!fault) {
        return Error{fault.error()};
    }
    if (*fault) {
        return Error{**fault};
    }
    auto head = readLedgerHead(db);
    if (!head) {
        return Error{head.error()};
    }
    auto newest = newestStoredIssue(db);
    if (!newest) {
        return Error{newest.error()};
    }
    // `before` stays as read, while *head moves on with each appended row. Three plays take a head
    // of 10 rows to 13.
    const LedgerHead before = *head;
    std::vector<LedgerEntry> recorded;
    for (const PlayToRecord& play : plays) {
        LedgerEntry entry;
        entry.kind = LedgerKind::Play;
        entry.issue = issue;
        entry.play = play.play;
        entry.multiple = play.multiple;
        entry.addOn = play.addOn;
        entry.recordedAt = now;
        // Keeps the newest issue stored when the play was recorded.
        entry.newestDraw = *newest;
        if (auto added = appendRow(db, entry, *head); !added) {
            return Error{added.error()};
        }
        recorded.push_back(std::move(entry));
    }
    if (auto finished = finishWrite(db, transaction, before, *head); !finished) {
        return Error{finished.error()};
    }
    return recorded;
}

// Refuses an id that is not a play, a play already withdrawn, and a play whose draw is stored. The
// withdrawal row copies the play's issue and multiple and points to the play by id.
Result<LedgerEntry> withdrawPlay(Database& db, std::int64_t id, const std::string& now) {
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    auto found = readRows(db, "WHERE id = ?", {id});
    if (!found) {
        return Error{found.error()};
    }
    if (found->empty() || found->front().kind != LedgerKind::Play) {
        return Error{"我的投注里没有编号 " + std::to_string(id) + " 的一注"};
    }
    const LedgerEntry& play = found->front();
    auto before = readRows(db, "WHERE kind = 'withdrawal' AND withdraws = ?", {id});
    if (!before) {
        return Error{before.error()};
    }
    if (!before->empty()) {
        return Error{"编号 " + std::to_string(id) + " 的一注已经撤回了"};
    }
    auto newest = newestStoredIssue(db);
    if (!newest) {
        return Error{newest.error()};
    }
    // Withdrawal is refused once the play's draw is stored. This keeps withdrawals away from
    // judged plays, as markWithdrawn assumes.
    if (drawStoredBy(*newest, play.issue)) {
        return Error{"第 " + play.issue + " 期已经开奖，编号 " + std::to_string(id) +
                     " 的一注不能再撤回"};
    }
    auto head = readLedgerHead(db);
    if (!head) {
        return Error{head.error()};
    }
    LedgerEntry entry;
    entry.kind = LedgerKind::Withdrawal;
    entry.issue = play.issue;
    entry.multiple = play.multiple;
    entry.recordedAt = now;
    entry.newestDraw = *newest;
    entry.withdraws = id;
    const LedgerHead headBefore = *head;
    if (auto added = appendRow(db, entry, *head); !added) {
        return Error{added.error()};
    }
    if (auto finished = finishWrite(db, transaction, headBefore, *head); !finished) {
        return Error{finished.error()};
    }
    return entry;
}

// Ordered by id, oldest first, which is the order LedgerReport::plays promises.
Result<std::vector<LedgerEntry>> readLedger(Database& db) {
    return readRows(db, "ORDER BY id");
}

Result<LedgerSnapshot> readLedgerSnapshot(Database& db) {
    // Rows and head are read inside one read transaction, so both describe the same state of the
    // ledger.
    ReadTransaction read(db);
    if (!read.begun()) {
        return Error{"无法读取我的投注：" + read.begun().error()};
    }
    LedgerSnapshot snapshot;
    auto entries = readLedger(db);
    if (!entries) {
        return Error{entries.error()};
    }
    snapshot.entries = std::move(*entries);
    auto head = readLedgerHead(db);
    if (!head) {
        return Error{head.error()};
    }
    snapshot.head = std::move(*head);
    return snapshot;
}

// Returns Begun when no copy existed and one is written, and Settled when a copy holding a next
// head vouches for the current head and is cut down to it. Otherwise it returns AsItWas, which
// includes a copy that does not vouch for the head; that copy is not touched.
Result<HeadCopyKept> settleLedgerHeadCopy(Database& db) {
    // Inside a transaction of the caller's the head read may still be rolled back.
    if (db.path().empty() || db.inTransaction()) {
        return HeadCopyKept::AsItWas;
    }
    // A read-only database cannot take the write lock used below, so this is an error.
    if (db.readOnly()) {
        return Error{"数据库以只读方式打开"};
    }
    const std::string path = ledgerHeadCopyPath(db.path());
    // The write lock: no writer is between announcing a head and committing it meanwhile.
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    auto head = readLedgerHead(db);
    if (!head) {
        return Error{head.error()};
    }
    auto copy = readLedgerHeadCopy(path);
    if (!copy) {
        return Error{copy.error()};
    }
    HeadCopyKept kept = HeadCopyKept::AsItWas;
    if (!*copy) {
        kept = HeadCopyKept::Begun;
    } else if ((*copy)->next && (*copy)->vouchesFor(*head)) {
        kept = HeadCopyKept::Settled;
    }
    if (kept != HeadCopyKept::AsItWas) {
        if (auto written = writeLedgerHeadCopy(path, {*head, std::nullopt}); !written) {
            return Error{written.error()};
        }
    }
    if (auto ended = transaction.commit(); !ended) {
        return Error{ended.error()};
    }
    return kept;
}

// Returns 0 when the file cannot be opened or the count cannot be read, so 0 does not tell an
// empty ledger from a failure.
std::int64_t ledgerRowsInFile(const std::string& path) {
    // Opened to be written, so that closing it folds and removes its journal files as the last
    // connection to a file does: a read-only connection would leave them beside the file.
    Database db;
    if (!db.open(path)) {
        return 0;
    }
    Query query(db, "SELECT count(*) FROM ledger");
    const Result<bool> row = query.next();
    return row && *row ? query.integer(0) : 0;
}

// Gives whole seconds, in the form recordedAfterSalesClosed compares against and beijingDayOf
// reads.
std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm parts = utcCalendar(now);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace strikeout
