#include "core/db/record_set.h"

#include <cstdio>

#include "core/db/statement.h"

namespace strikeout {

Status RecordSet::open(std::string_view sql, const SqlParams& params) {
    close();
    auto statement = prepare(db_, sql, params);
    if (!statement) {
        return DatabaseAccess::failure(db_);
    }
    int count = sqlite3_column_count(statement.get());
    std::vector<std::string> columns;
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement.get(), i);
        columns.emplace_back(name ? name : "");
    }
    std::vector<std::vector<SqlValue>> rows;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            row.push_back(columnValue(statement.get(), i));
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        DatabaseAccess::recordFailure(db_);
        return DatabaseAccess::failure(db_);
    }
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    current_ = 0;
    open_ = true;
    return success();
}

void RecordSet::close() {
    open_ = false;
    columns_.clear();
    rows_.clear();
    current_ = 0;
}

const SqlValue* RecordSet::field(int position) const {
    if (!open_ || current_ >= rows_.size() || position < 0 ||
        position >= static_cast<int>(columns_.size())) {
        return nullptr;
    }
    return &rows_[current_][static_cast<std::size_t>(position)];
}

int RecordSet::positionOf(std::string_view column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool RecordSet::readText(int position, std::string& out) const {
    const SqlValue* value = field(position);
    if (value == nullptr) {
        return false;
    }
    if (std::holds_alternative<std::monostate>(*value)) {
        out.clear();
    } else if (const auto* integer = std::get_if<std::int64_t>(value)) {
        out = std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(value)) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.8f", *real);
        out = buffer;
    } else {
        out = std::get<std::string>(*value);
    }
    return true;
}

bool RecordSet::readReal(int position, double& out) const {
    const SqlValue* value = field(position);
    if (value == nullptr || !std::holds_alternative<double>(*value)) {
        return false;
    }
    out = std::get<double>(*value);
    return true;
}

bool RecordSet::readInteger(int position, std::int32_t& out) const {
    const SqlValue* value = field(position);
    if (value == nullptr || !std::holds_alternative<std::int64_t>(*value)) {
        return false;
    }
    out = static_cast<std::int32_t>(std::get<std::int64_t>(*value));
    return true;
}

bool RecordSet::readText(std::string_view column, std::string& out) const {
    return readText(positionOf(column), out);
}
bool RecordSet::readReal(std::string_view column, double& out) const {
    return readReal(positionOf(column), out);
}
bool RecordSet::readInteger(std::string_view column, std::int32_t& out) const {
    return readInteger(positionOf(column), out);
}

}  // namespace strikeout
