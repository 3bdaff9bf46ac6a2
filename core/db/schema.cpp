#include "core/db/schema.h"

#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

constexpr const char* kCreateStatements[] = {
    "CREATE TABLE openorder ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " 期号 TEXT NOT NULL UNIQUE,"
    " 开奖日期 TEXT,"
    " 红1 INTEGER, 红2 INTEGER, 红3 INTEGER, 红4 INTEGER, 红5 INTEGER, 红6 INTEGER,"
    " 蓝 INTEGER)",
    "CREATE TABLE gs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " 公式 TEXT NOT NULL UNIQUE,"
    " 准确率 REAL DEFAULT 0,"
    " 最高连错 INTEGER DEFAULT 0, 最高连对 INTEGER DEFAULT 0,"
    " 当前连错 INTEGER DEFAULT 0, 当前连对 INTEGER DEFAULT 0,"
    " zql REAL DEFAULT 0,"
    " zglc INTEGER DEFAULT 0, zgld INTEGER DEFAULT 0,"
    " dqlc INTEGER DEFAULT 0, dqld INTEGER DEFAULT 0)",
};

}  // namespace

Status createSchema(Database& db) {
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    for (const char* statement : kCreateStatements) {
        if (auto done = db.execute(statement); !done) {
            return Error{done.error()};
        }
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return success();
}

Status checkSchema(Database& db) {
    RecordSet tables(db);
    for (const char* table : {"openorder", "gs"}) {
        if (!tables.open("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?",
                         {std::string(table)}) ||
            tables.rowCount() != 1) {
            return Error{std::string("数据库里没有表 ") + table};
        }
    }
    return success();
}

}  // namespace strikeout
