#include "core/backtest/library_pages.h"

#include <sqlite3.h>

#include "core/db/statement.h"

namespace strikeout {
namespace {

// Rows to verify: all, or those not verified through the newest issue, except the rejected
// ones (red_judged -1) that no change of an older draw has made stale since.
constexpr const char* kWhere =
    " WHERE (?1 <> 0 OR verified_through IS NULL"
    " OR (verified_through <> ?2 AND red_judged IS NOT -1))";

int integerAt(sqlite3_stmt* statement, int column, bool& complete) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) {
        complete = false;
        return 0;
    }
    return sqlite3_column_int(statement, column);
}

}  // namespace

LibraryPages::LibraryPages(Database& db, bool full, std::string newestIssue)
    : db_(db), full_(full), newestIssue_(std::move(newestIssue)) {}

Result<LibraryPages::Count> LibraryPages::count() {
    auto statement =
        prepare(db_, std::string("SELECT count(*), (SELECT count(*) FROM gs) FROM gs") + kWhere,
                {std::int64_t{full_ ? 1 : 0}, newestIssue_});
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return Error{db_.lastError()};
    }
    Count count;
    count.toVerify = static_cast<std::size_t>(sqlite3_column_int64(statement.get(), 0));
    count.stored = static_cast<std::size_t>(sqlite3_column_int64(statement.get(), 1));
    return count;
}

Result<std::vector<BacktestResult>> LibraryPages::next(std::size_t limit,
                                                       std::vector<std::int64_t>& ids) {
    ids.clear();
    auto statement = prepare(
        db_,
        std::string("SELECT id, 公式, 最高连错, 最高连对, 当前连错, 当前连对, zglc, zgld, dqlc, "
                    "dqld, red_judged, red_right, blue_judged, blue_right, verified_through "
                    "FROM gs") +
            kWhere + " AND id > ?3 ORDER BY id LIMIT ?4",
        {std::int64_t{full_ ? 1 : 0}, newestIssue_, lastId_, static_cast<std::int64_t>(limit)});
    if (!statement) {
        return Error{db_.lastError()};
    }
    std::vector<BacktestResult> rows;
    rows.reserve(limit);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = statement.get();
        lastId_ = sqlite3_column_int64(s, 0);
        ids.push_back(lastId_);
        BacktestResult row;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        row.formula.assign(text != nullptr ? text : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
        bool complete = true;
        int column = 2;
        for (RunStatistics* runs : {&row.red, &row.blue}) {
            runs->longestWrong = integerAt(s, column++, complete);
            runs->longestRight = integerAt(s, column++, complete);
            runs->currentWrong = integerAt(s, column++, complete);
            runs->currentRight = integerAt(s, column++, complete);
        }
        for (CallCounts* counts : {&row.redCalls, &row.blueCalls}) {
            counts->judged = integerAt(s, column++, complete);
            counts->right = integerAt(s, column++, complete);
        }
        if (complete && sqlite3_column_type(s, column) == SQLITE_TEXT) {
            row.verifiedThrough = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        db_.setLastError(sqlite3_errmsg(db_.handle()));
        return Error{db_.lastError()};
    }
    return rows;
}

}  // namespace strikeout
