#pragma once
// RecordSet: the typed, row-by-row reader that the pages use. open() runs a query to its end
// and keeps every row, so rowCount() is exact at once.
//
// Read rules: a field read as text gives "" for NULL, plain decimal for an integer, eight
// decimals ("%.8f") for a real and text as stored; read as real succeeds only for a real value,
// read as integer only for an integer value. A failed read leaves the target unchanged. With no
// open query (never opened, rejected, closed) rowCount() is -1 and every read fails.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/sql_value.h"

namespace strikeout {

class RecordSet {
public:
    explicit RecordSet(Database& db) : db_(db) {}

    // Closes any open query first. An error when the database is closed or rejects the statement.
    Status open(std::string_view sql, const SqlParams& params = {});
    int rowCount() const { return open_ ? static_cast<int>(rows_.size()) : -1; }
    void next() {
        if (open_ && current_ < rows_.size()) {
            ++current_;
        }
    }
    void close();

    bool readText(std::string_view column, std::string& out) const;
    bool readText(int position, std::string& out) const;
    bool readReal(std::string_view column, double& out) const;
    bool readReal(int position, double& out) const;
    bool readInteger(std::string_view column, std::int32_t& out) const;
    bool readInteger(int position, std::int32_t& out) const;

private:
    const SqlValue* field(int position) const;
    int positionOf(std::string_view column) const;

    Database& db_;
    bool open_ = false;
    std::vector<std::string> columns_;
    std::vector<std::vector<SqlValue>> rows_;
    std::size_t current_ = 0;
};

}  // namespace strikeout
