#pragma once
// Prepared statements with bound parameters, for the modules of core/db and their neighbours.

#include <memory>
#include <string_view>

#include <sqlite3.h>

#include "core/db/database.h"

namespace strikeout {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares sql on db and binds params in order; null (with db.lastError() set) when the
// database is closed or rejects the statement.
StatementPtr prepare(Database& db, std::string_view sql, const SqlParams& params);

// The value of column i of the current row, with SQLite's own type.
SqlValue columnValue(sqlite3_stmt* statement, int i);

}  // namespace strikeout
