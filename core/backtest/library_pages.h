#pragma once
// The formulas of gs read a page at a time in table order, each with its stored statistics and
// what bringing them forward needs. Used on the thread that owns the Database.

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/formula_table.h"

namespace strikeout {

class LibraryPages {
public:
    // Every formula when `full`; otherwise those not verified through `newestIssue`, leaving
    // out the ones known to be rejected.
    LibraryPages(Database& db, bool full, std::string newestIssue);

    struct Count {
        std::size_t stored = 0;
        std::size_t toVerify = 0;
    };
    Result<Count> count();

    // The next `limit` rows (fewer at the end, none after it). A row whose state is incomplete
    // has an empty verifiedThrough. `ids` receives the rows' ids.
    Result<std::vector<BacktestResult>> next(std::size_t limit, std::vector<std::int64_t>& ids);

private:
    FormulaPages pages_;
};

}  // namespace strikeout
