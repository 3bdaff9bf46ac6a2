#include "core/db/statement.h"

#include <string>

namespace strikeout {

StatementPtr prepare(Database& db, std::string_view sql, const SqlParams& params) {
    if (!db.isOpen()) {
        DatabaseAccess::setLastError(db, "没有打开数据库");
        return nullptr;
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(DatabaseAccess::handle(db), sql.data(),
                                static_cast<int>(sql.size()), &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK || raw == nullptr) {
        DatabaseAccess::recordFailure(db);
        return nullptr;
    }
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(raw)) {
        DatabaseAccess::setLastError(db, "wrong number of parameters");
        return nullptr;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const SqlValue& value = params[i];
        if (std::holds_alternative<std::int64_t>(value)) {
            rc = sqlite3_bind_int64(raw, index, std::get<std::int64_t>(value));
        } else if (std::holds_alternative<double>(value)) {
            rc = sqlite3_bind_double(raw, index, std::get<double>(value));
        } else if (std::holds_alternative<std::string>(value)) {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(raw, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(raw, index);
        }
        if (rc != SQLITE_OK) {
            DatabaseAccess::recordFailure(db);
            return nullptr;
        }
    }
    return statement;
}

SqlValue columnValue(sqlite3_stmt* statement, int i) {
    switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(statement, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, i);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            int size = sqlite3_column_bytes(statement, i);
            return std::string(text ? text : "", static_cast<std::size_t>(size));
        }
    }
}

}  // namespace strikeout
