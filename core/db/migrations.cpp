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
    Status (*after)(Database&) = nullptr;  // run after the statements, when a step needs more
};

Status rebuildFormulaTable(Database& db);
Status addSecondGameColumns(Database& db);

// Adds `column` (a known name and type, never read from the file) to `table` unless it is there.
Status addColumnIfMissing(Database& db, const std::string& table, const std::string& column,
                          const std::string& type) {
    RecordSet has(db);
    if (auto opened =
            has.open("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {table, column});
        !opened) {
        return Error{opened.error()};
    }
    if (has.rowCount() > 0) {
        return success();
    }
    return db.execute("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type);
}

Status addSecondGameColumns(Database& db) {
    const char* prizeColumns[] = {"count8",       "amount8",       "count9",       "amount9",
                                  "addon_count1", "addon_amount1", "addon_count2", "addon_amount2"};
    if (auto added = addColumnIfMissing(db, "openorder", "蓝2", "INTEGER"); !added) {
        return added;
    }
    for (const char* column : prizeColumns) {
        if (auto added = addColumnIfMissing(db, "prizes", column, "INTEGER"); !added) {
            return added;
        }
    }
    return success();
}

// A draw inserted before the newest, changed or deleted changes the past of every formula
// verified through it or later: those must be verified in full again.
constexpr const char* kStaleAfterInsert =
    "CREATE TRIGGER gs_stale_after_insert AFTER INSERT ON openorder"
    " WHEN EXISTS (SELECT 1 FROM openorder WHERE 期号 > NEW.期号)"
    " BEGIN UPDATE gs SET verified_through = NULL"
    " WHERE verified_through >= NEW.期号; END";
constexpr const char* kStaleAfterUpdate =
    "CREATE TRIGGER gs_stale_after_update AFTER UPDATE OF 期号, 开奖日期, 红1, 红2, 红3, "
    "红4, 红5, 红6,"
    " 蓝, 出1, 出2, 出3, 出4, 出5, 出6 ON openorder"
    " BEGIN UPDATE gs SET verified_through = NULL"
    " WHERE verified_through >= min(OLD.期号, NEW.期号); END";
// The same once a draw may hold a second back number (蓝2).
constexpr const char* kStaleAfterUpdateWithSecondBlue =
    "CREATE TRIGGER gs_stale_after_update AFTER UPDATE OF 期号, 开奖日期, 红1, 红2, 红3, "
    "红4, 红5, 红6,"
    " 蓝, 蓝2, 出1, 出2, 出3, 出4, 出5, 出6 ON openorder"
    " BEGIN UPDATE gs SET verified_through = NULL"
    " WHERE verified_through >= min(OLD.期号, NEW.期号); END";
constexpr const char* kStaleAfterDelete =
    "CREATE TRIGGER gs_stale_after_delete AFTER DELETE ON openorder"
    " BEGIN UPDATE gs SET verified_through = NULL"
    " WHERE verified_through >= OLD.期号; END";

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
         "公式统计的续算状态",
         {
             // What bringing a formula's statistics forward over new draws needs: the calls
             // judged and the right ones per colour, and the newest issue they include (NULL:
             // not verified since, or made stale by a change of an older draw).
             "ALTER TABLE gs ADD COLUMN red_judged INTEGER",
             "ALTER TABLE gs ADD COLUMN red_right INTEGER",
             "ALTER TABLE gs ADD COLUMN blue_judged INTEGER",
             "ALTER TABLE gs ADD COLUMN blue_right INTEGER",
             "ALTER TABLE gs ADD COLUMN verified_through TEXT",
             // A draw inserted before the newest, changed or deleted changes the past of every
             // formula verified through it or later: those must be verified in full again.
             kStaleAfterInsert,
             kStaleAfterUpdate,
             kStaleAfterDelete,
         }},
        {3,
         "记录开奖来源",
         {"ALTER TABLE openorder ADD COLUMN 来源 TEXT",
          "ALTER TABLE openorder ADD COLUMN 读取时间 TEXT"}},
        {4,
         "公式加入后的记录",
         {
             // The issue a formula was added at (the newest stored draw then, or the last
             // training draw of a mined formula; NULL: unknown), how it was stored ('mined':
             // picked by mining on the draws up to added_at; NULL: by hand or from a list), and
             // its forward record: the calls judged against draws newer than added_at and the
             // right ones, per colour (NULL while not worked out).
             "ALTER TABLE gs ADD COLUMN added_at TEXT",
             "ALTER TABLE gs ADD COLUMN origin TEXT",
             "ALTER TABLE gs ADD COLUMN forward_red_judged INTEGER",
             "ALTER TABLE gs ADD COLUMN forward_red_right INTEGER",
             "ALTER TABLE gs ADD COLUMN forward_blue_judged INTEGER",
             "ALTER TABLE gs ADD COLUMN forward_blue_right INTEGER",
         }},
        {5, "公式的种类", {}, rebuildFormulaTable},
        {6,
         "开奖的奖金",
         {
             // What each draw paid, one row per draw with prize data: sales, pool, and per
             // grade 1..7 the winning tickets and the amount paid to each. NULL is unknown, never
             // 0: a grade nobody won has no amount. Where the row came from and when.
             "CREATE TABLE IF NOT EXISTS prizes (期号 TEXT PRIMARY KEY,"
             " sales INTEGER, pool INTEGER,"
             " count1 INTEGER, amount1 INTEGER, count2 INTEGER, amount2 INTEGER,"
             " count3 INTEGER, amount3 INTEGER, count4 INTEGER, amount4 INTEGER,"
             " count5 INTEGER, amount5 INTEGER, count6 INTEGER, amount6 INTEGER,"
             " count7 INTEGER, amount7 INTEGER, source TEXT, read_at TEXT)",
         }},
        {7,
         "第二种游戏（大乐透）",
         {
             // The game the file holds, one row; a file made before there was a choice holds
             // the first game. A draw's second back number (NULL in a game of one); a prize
             // rule's grades 8 and 9, and the 追加 winners and amounts of grades 1 and 2.
             "CREATE TABLE IF NOT EXISTS game (word TEXT NOT NULL)",
             "INSERT INTO game (word) SELECT 'ssq' WHERE NOT EXISTS (SELECT 1 FROM game)",
             "DROP TRIGGER IF EXISTS gs_stale_after_update",
             kStaleAfterUpdateWithSecondBlue,
         },
         addSecondGameColumns},
        {8,
         "我的投注",
         {
             // The plays the player recorded, one row each, and the withdrawals of plays, in the
             // order they were recorded. A row is never changed or removed: a withdrawal is a row
             // of its own naming the play (withdraws). Each row's digest covers its content and
             // the digest of the row before it (previous), and ledger_head holds the number of
             // rows and the newest digest, so a changed, removed or added row shows.
             "CREATE TABLE IF NOT EXISTS ledger ("
             " id INTEGER PRIMARY KEY AUTOINCREMENT,"
             " kind TEXT NOT NULL,"
             " issue TEXT NOT NULL,"
             " play TEXT NOT NULL,"
             " multiple INTEGER NOT NULL,"
             " add_on INTEGER NOT NULL,"
             " recorded_at TEXT NOT NULL,"
             " newest_draw TEXT NOT NULL,"
             " withdraws INTEGER,"
             " previous TEXT NOT NULL,"
             " digest TEXT NOT NULL)",
             "CREATE TABLE IF NOT EXISTS ledger_head (rows INTEGER NOT NULL, digest TEXT NOT NULL)",
             "INSERT INTO ledger_head (rows, digest) SELECT 0, ''"
             " WHERE NOT EXISTS (SELECT 1 FROM ledger_head)",
             "CREATE TRIGGER IF NOT EXISTS ledger_rows_kept_on_update BEFORE UPDATE ON ledger"
             " BEGIN SELECT RAISE(ABORT, '我的投注的记录不能改动'); END",
             "CREATE TRIGGER IF NOT EXISTS ledger_rows_kept_on_delete BEFORE DELETE ON ledger"
             " BEGIN SELECT RAISE(ABORT, '我的投注的记录不能删除'); END",
         }},
    };
    return steps;
}

// The columns of gs a file may hold before version 5: a file made by an early version of the
// program may lack some (their defaults then apply).
constexpr const char* kFormulaColumnsBefore5[] = {"id",
                                                  "公式",
                                                  "准确率",
                                                  "最高连错",
                                                  "最高连对",
                                                  "当前连错",
                                                  "当前连对",
                                                  "zql",
                                                  "zglc",
                                                  "zgld",
                                                  "dqlc",
                                                  "dqld",
                                                  "red_judged",
                                                  "red_right",
                                                  "blue_judged",
                                                  "blue_right",
                                                  "verified_through",
                                                  "added_at",
                                                  "origin",
                                                  "forward_red_judged",
                                                  "forward_red_right",
                                                  "forward_blue_judged",
                                                  "forward_blue_right"};

// gs with a kind for every formula: 'number' (杀号), 'tail' (杀尾) or 'pick' (定胆). The same
// text may be stored once under each kind. A tail kill's judged calls whose tail names four reds
// (two blues) are counted apart, overall and forward: their chance differs. SQLite cannot drop
// the old uniqueness of 公式, so the table is built again with the columns the file has (all
// of them known names, nothing read from the file goes into the SQL); the triggers that name
// gs go first and come back as they were.
Status rebuildFormulaTable(Database& db) {
    std::string columns;
    for (const char* column : kFormulaColumnsBefore5) {
        RecordSet has(db);
        if (auto opened = has.open("SELECT 1 FROM pragma_table_info('gs') WHERE name = ?",
                                   {std::string(column)});
            !opened) {
            return Error{opened.error()};
        }
        if (has.rowCount() > 0) {
            columns += columns.empty() ? "" : ", ";
            columns += column;
        }
    }
    const std::string statements[] = {
        "DROP TRIGGER IF EXISTS gs_stale_after_insert",
        "DROP TRIGGER IF EXISTS gs_stale_after_update",
        "DROP TRIGGER IF EXISTS gs_stale_after_delete",
        "CREATE TABLE gs_kinds ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " 公式 TEXT NOT NULL,"
        " 准确率 REAL DEFAULT 0,"
        " 最高连错 INTEGER DEFAULT 0, 最高连对 INTEGER DEFAULT 0,"
        " 当前连错 INTEGER DEFAULT 0, 当前连对 INTEGER DEFAULT 0,"
        " zql REAL DEFAULT 0,"
        " zglc INTEGER DEFAULT 0, zgld INTEGER DEFAULT 0,"
        " dqlc INTEGER DEFAULT 0, dqld INTEGER DEFAULT 0,"
        " red_judged INTEGER, red_right INTEGER, blue_judged INTEGER, blue_right INTEGER,"
        " verified_through TEXT, added_at TEXT, origin TEXT,"
        " forward_red_judged INTEGER, forward_red_right INTEGER,"
        " forward_blue_judged INTEGER, forward_blue_right INTEGER,"
        " kind TEXT NOT NULL DEFAULT 'number',"
        " red_broad INTEGER DEFAULT 0, blue_broad INTEGER DEFAULT 0,"
        " forward_red_broad INTEGER DEFAULT 0, forward_blue_broad INTEGER DEFAULT 0,"
        " UNIQUE (公式, kind))",
        "INSERT INTO gs_kinds (" + columns + ") SELECT " + columns + " FROM gs ORDER BY id",
        // The ids of deleted rows stay unused.
        "UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM sqlite_sequence"
        " WHERE name = 'gs'), 0)) WHERE name = 'gs_kinds'",
        "DROP TABLE gs",
        "ALTER TABLE gs_kinds RENAME TO gs",
        kStaleAfterInsert,
        kStaleAfterUpdate,
        kStaleAfterDelete,
    };
    for (const std::string& statement : statements) {
        if (auto done = db.execute(statement); !done) {
            return Error{done.error()};
        }
    }
    return success();
}

}  // namespace

int latestSchemaVersion() {
    return migrations().empty() ? 0 : migrations().back().version;
}

Result<int> schemaVersion(Database& db) {
    RecordSet version(db);
    std::int32_t value = 0;
    if (auto opened = version.open("PRAGMA user_version"); !opened) {
        return Error{opened.error()};
    }
    if (version.rowCount() != 1 || !version.readInteger(0, value)) {
        return Error{"无法读取数据库的版本"};
    }
    return static_cast<int>(value);
}

std::string schemaVersionMismatch(int current) {
    if (current > latestSchemaVersion()) {
        return "数据库版本 " + std::to_string(current) + " 比本程序新（" +
               std::to_string(latestSchemaVersion()) + "）";
    }
    return "数据库版本 " + std::to_string(current) + " 比本程序旧（" +
           std::to_string(latestSchemaVersion()) +
           "），只读打开不能升级：请先运行一次会写入的命令（如 update）";
}

Status migrate(Database& db) {
    auto current = schemaVersion(db);
    if (!current) {
        return Error{current.error()};
    }
    if (*current > latestSchemaVersion()) {
        return Error{schemaVersionMismatch(*current)};
    }
    if (*current == latestSchemaVersion()) {
        return success();
    }
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    for (const Migration& step : migrations()) {
        if (step.version <= *current) {
            continue;
        }
        for (const char* statement : step.statements) {
            if (auto done = db.execute(statement); !done) {
                return Error{std::string(step.what) + "：" + done.error()};
            }
        }
        if (step.after != nullptr) {
            if (auto done = step.after(db); !done) {
                return Error{std::string(step.what) + "：" + done.error()};
            }
        }
    }
    // user_version takes no bound parameter; the value is this program's own constant.
    if (auto done = db.execute("PRAGMA user_version = " + std::to_string(latestSchemaVersion()));
        !done) {
        return Error{done.error()};
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return success();
}

}  // namespace strikeout
