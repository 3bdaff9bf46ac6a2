#pragma once
// The one statement that stores a formula's ten statistics, prepared once and bound per row.
// Used on the thread that owns the Database.

#include "core/backtest/backtest.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/statement.h"

namespace strikeout {

class StatisticsWriter {
public:
    explicit StatisticsWriter(Database& db);

    // Updates the gs row whose 公式 is result.formula; no row matching is not a failure.
    Status write(const BacktestResult& result);

private:
    Database& db_;
    StatementPtr statement_;
};

}  // namespace strikeout
