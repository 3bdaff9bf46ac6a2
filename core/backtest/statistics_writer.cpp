#include "core/backtest/statistics_writer.h"

#include <sqlite3.h>

namespace strikeout {
namespace {

constexpr std::size_t kParameters = 16;  // bound afresh for every row

// All ten statistics and the state that brings them forward, for the row found by the last
// parameter.
std::string updateStatement(const char* where) {
    return std::string(
               "UPDATE gs SET 准确率 = ?, 最高连错 = ?, 最高连对 = ?, 当前连错 = ?, "
               "当前连对 = ?, zql = ?, zglc = ?, zgld = ?, dqlc = ?, dqld = ?, "
               "red_judged = ?, red_right = ?, blue_judged = ?, blue_right = ?, "
               "verified_through = ? WHERE ") +
           where;
}

}  // namespace

ConnectionHold::ConnectionHold(Database& db)
    : mutex_(db.handle() != nullptr ? sqlite3_db_mutex(db.handle()) : nullptr) {
    sqlite3_mutex_enter(mutex_);
}

ConnectionHold::~ConnectionHold() {
    sqlite3_mutex_leave(mutex_);
}

StatisticsWriter::StatisticsWriter(Database& db)
    : db_(db),
      statement_(prepare(db, updateStatement("公式 = ?"), SqlParams(kParameters))),
      rejected_(prepare(db, "UPDATE gs SET red_judged = -1, verified_through = ? WHERE 公式 = ?",
                        SqlParams(2))),
      byId_(prepare(db, updateStatement("id = ?"), SqlParams(kParameters))) {}

Status StatisticsWriter::markRejected(const std::string& formula, const std::string& newestIssue) {
    sqlite3_stmt* statement = rejected_.get();
    if (statement == nullptr) {
        return Error{db_.lastError()};
    }
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, newestIssue.data(), static_cast<int>(newestIssue.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, formula.data(), static_cast<int>(formula.size()),
                      SQLITE_STATIC);
    return step(statement);
}

// Binds the statistics and the state (parameters 1 to 15); the caller binds the row's key.
static void bindStatistics(sqlite3_stmt* statement, const BacktestResult& result) {
    int i = 0;
    for (const RunStatistics* set : {&result.red, &result.blue}) {
        sqlite3_bind_double(statement, ++i, set->accuracy);
        sqlite3_bind_int(statement, ++i, set->longestWrong);
        sqlite3_bind_int(statement, ++i, set->longestRight);
        sqlite3_bind_int(statement, ++i, set->currentWrong);
        sqlite3_bind_int(statement, ++i, set->currentRight);
    }
    for (const CallCounts* counts : {&result.redCalls, &result.blueCalls}) {
        sqlite3_bind_int(statement, ++i, counts->judged);
        sqlite3_bind_int(statement, ++i, counts->right);
    }
    if (result.verifiedThrough.empty()) {
        sqlite3_bind_null(statement, ++i);
    } else {
        sqlite3_bind_text(statement, ++i, result.verifiedThrough.data(),
                          static_cast<int>(result.verifiedThrough.size()), SQLITE_STATIC);
    }
}

Status StatisticsWriter::step(sqlite3_stmt* statement) {
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (stepped != SQLITE_DONE) {
        db_.recordFailure();
        return Error{db_.lastError()};
    }
    return success();
}

Status StatisticsWriter::write(const BacktestResult& result) {
    sqlite3_stmt* statement = statement_.get();
    if (statement == nullptr) {
        return Error{db_.lastError()};
    }
    sqlite3_reset(statement);
    bindStatistics(statement, result);
    sqlite3_bind_text(statement, static_cast<int>(kParameters), result.formula.data(),
                      static_cast<int>(result.formula.size()), SQLITE_STATIC);
    return step(statement);
}

Status StatisticsWriter::writeById(std::int64_t id, const BacktestResult& result) {
    sqlite3_stmt* statement = byId_.get();
    if (statement == nullptr) {
        return Error{db_.lastError()};
    }
    sqlite3_reset(statement);
    bindStatistics(statement, result);
    sqlite3_bind_int64(statement, static_cast<int>(kParameters), id);
    return step(statement);
}

}  // namespace strikeout
