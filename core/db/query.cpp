#include "core/db/query.h"

#include "core/db/statement.h"

namespace strikeout {

Query::Query(Database& db, std::string_view sql, const SqlParams& params)
    : db_(db), statement_(prepare(db, sql, params).release()) {}

Query::~Query() {
    sqlite3_finalize(statement_);
}

Result<bool> Query::next() {
    if (statement_ == nullptr) {
        return DatabaseAccess::failure(db_);
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    DatabaseAccess::recordFailure(db_);
    return DatabaseAccess::failure(db_);
}

ColumnType Query::type(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return ColumnType::Integer;
        case SQLITE_FLOAT:
            return ColumnType::Real;
        case SQLITE_TEXT:
            return ColumnType::Text;
        case SQLITE_BLOB:
            return ColumnType::Blob;
        default:
            return ColumnType::Null;
    }
}

double Query::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> Query::integerIfAny(int column) const {
    // The column's value read in place: one thread at a time uses a connection (it is opened
    // without SQLite's mutex), so the unprotected value may be read here.
    sqlite3_value* value = sqlite3_column_value(statement_, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    return sqlite3_value_int64(value);
}

std::string_view Query::text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

}  // namespace strikeout
