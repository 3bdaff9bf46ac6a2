#pragma once
// Prepared statements with bound parameters. Private to core/db: no file outside this folder
// includes it or calls SQLite (tests/db/sqlite_confined.cmake checks that); the other modules
// use the typed operations of the tables, Query and RecordSet.

#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "core/db/database.h"

namespace strikeout {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The parts of a Database that only the statements of core/db use.
struct DatabaseAccess {
    static sqlite3* handle(const Database& db) { return db.handle_; }
    static const std::string& lastError(const Database& db) { return db.lastError_; }
    static void setLastError(Database& db, std::string message) {
        db.lastError_ = std::move(message);
    }
    // Records the failure SQLite reports for the last call on db's connection.
    static void recordFailure(Database& db) { db.recordFailure(); }
    // The recorded failure as an error.
    static Error failure(const Database& db) { return Error{db.lastError_}; }
};

// Prepares sql on db and binds params in order; null (with the failure recorded) when the
// database is closed or rejects the statement.
StatementPtr prepare(Database& db, std::string_view sql, const SqlParams& params);

// The value of column i of the current row, with SQLite's own type.
SqlValue columnValue(sqlite3_stmt* statement, int i);

}  // namespace strikeout
