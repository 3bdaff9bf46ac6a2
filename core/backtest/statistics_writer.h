#pragma once
// The one statement that stores a formula's ten statistics, prepared once and bound per row.
// Used on the thread that owns the Database.

#include <cstdint>

#include "core/backtest/backtest.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/statement.h"

namespace strikeout {

// Holds the connection's own lock for a batch of statements on this thread, so each call
// inside takes it again at no cost.
class ConnectionHold {
public:
    explicit ConnectionHold(Database& db);
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    sqlite3_mutex* mutex_;
};

class StatisticsWriter {
public:
    explicit StatisticsWriter(Database& db);

    // Updates the gs row whose 公式 is result.formula; no row matching is not a failure.
    Status write(const BacktestResult& result);
    // The same for the gs row of this id (a row just read in the same transaction).
    Status writeById(std::int64_t id, const BacktestResult& result);
    // Records that the formula stored as `formula` was rejected on the history through
    // `newestIssue`: new draws cannot mend that, only a change of an older draw can. Its
    // statistics stay as they were.
    Status markRejected(const std::string& formula, const std::string& newestIssue);

private:
    Status step(sqlite3_stmt* statement);

    Database& db_;
    StatementPtr statement_;
    StatementPtr rejected_;
    StatementPtr byId_;
};

}  // namespace strikeout
