#include "core/backtest/statistics_writer.h"

#include <sqlite3.h>

namespace strikeout {
namespace {

constexpr std::size_t kParameters = 11;  // bound afresh for every row

}  // namespace

StatisticsWriter::StatisticsWriter(Database& db)
    : db_(db),
      statement_(prepare(db,
                         "UPDATE gs SET 准确率 = ?, 最高连错 = ?, 最高连对 = ?, 当前连错 = ?, "
                         "当前连对 = ?, zql = ?, zglc = ?, zgld = ?, dqlc = ?, dqld = ? "
                         "WHERE 公式 = ?",
                         SqlParams(kParameters))) {}

Status StatisticsWriter::write(const BacktestResult& result) {
    sqlite3_stmt* statement = statement_.get();
    if (statement == nullptr) {
        return Error{db_.lastError()};
    }
    sqlite3_reset(statement);
    int i = 0;
    for (const RunStatistics* set : {&result.red, &result.blue}) {
        sqlite3_bind_double(statement, ++i, set->accuracy);
        sqlite3_bind_int(statement, ++i, set->longestWrong);
        sqlite3_bind_int(statement, ++i, set->longestRight);
        sqlite3_bind_int(statement, ++i, set->currentWrong);
        sqlite3_bind_int(statement, ++i, set->currentRight);
    }
    sqlite3_bind_text(statement, ++i, result.formula.data(),
                      static_cast<int>(result.formula.size()), SQLITE_STATIC);
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (stepped != SQLITE_DONE) {
        db_.recordFailure();
        return Error{db_.lastError()};
    }
    return success();
}

}  // namespace strikeout
