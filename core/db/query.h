#pragma once
// Query: a statement read row by row as it runs, the values read in place by column position.
// For reads of many rows where RecordSet's copy of every row would cost too much. The texts it
// gives are views that stay valid until the next call of next().

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/sql_value.h"

struct sqlite3_stmt;

namespace strikeout {

enum class ColumnType { Integer, Real, Text, Blob, Null };

class Query {
public:
    // Prepares sql with its bound parameters; a rejected statement fails at the first next().
    Query(Database& db, std::string_view sql, const SqlParams& params = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Steps to the next row: true on a row, false after the last; an error when the database
    // is closed or rejects the statement.
    Result<bool> next();

    ColumnType type(int column) const;
    double real(int column) const;
    std::int64_t integer(int column) const;
    // The column's whole number when it holds one (type Integer), with one look at the column.
    std::optional<std::int64_t> integerIfAny(int column) const;
    // The column as text ("" for NULL).
    std::string_view text(int column) const;

private:
    Database& db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace strikeout
