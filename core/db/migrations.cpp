#include "core/db/migrations.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

struct Migration {
    int version;       // the version the file has after this step
    const char* what;  // one line, for error messages
    std::vector<const char*> statements;
};

// Append new steps at the end; the versions run 1, 2, 3, …
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> steps = {
        {1,
         "出球顺序 出1..出6",
         {"ALTER TABLE openorder ADD COLUMN 出1 INTEGER",
          "ALTER TABLE openorder ADD COLUMN 出2 INTEGER",
          "ALTER TABLE openorder ADD COLUMN 出3 INTEGER",
          "ALTER TABLE openorder ADD COLUMN 出4 INTEGER",
          "ALTER TABLE openorder ADD COLUMN 出5 INTEGER",
          "ALTER TABLE openorder ADD COLUMN 出6 INTEGER"}},
        {2,
         "记录开奖来源",
         {"ALTER TABLE openorder ADD COLUMN 来源 TEXT",
          "ALTER TABLE openorder ADD COLUMN 读取时间 TEXT"}},
    };
    return steps;
}

}  // namespace

int latestSchemaVersion() {
    return migrations().empty() ? 0 : migrations().back().version;
}

Result<int> schemaVersion(Database& db) {
    RecordSet version(db);
    std::int32_t value = 0;
    if (!version.open("PRAGMA user_version") || version.rowCount() != 1 ||
        !version.readInteger(0, value)) {
        return Error{db.lastError()};
    }
    return static_cast<int>(value);
}

Status migrate(Database& db) {
    auto current = schemaVersion(db);
    if (!current) {
        return Error{current.error()};
    }
    if (*current > latestSchemaVersion()) {
        return Error{"数据库版本 " + std::to_string(*current) + " 比本程序新（" +
                     std::to_string(latestSchemaVersion()) + "）"};
    }
    if (*current == latestSchemaVersion()) {
        return success();
    }
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{db.lastError()};
    }
    for (const Migration& step : migrations()) {
        if (step.version <= *current) {
            continue;
        }
        for (const char* statement : step.statements) {
            if (!db.execute(statement)) {
                return Error{std::string(step.what) + "：" + db.lastError()};
            }
        }
    }
    // user_version takes no bound parameter; the value is this program's own constant.
    if (!db.execute("PRAGMA user_version = " + std::to_string(latestSchemaVersion()))) {
        return Error{db.lastError()};
    }
    if (!transaction.commit()) {
        return Error{db.lastError()};
    }
    return success();
}

}  // namespace strikeout
