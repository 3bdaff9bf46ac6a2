#include "core/db/prize_table.h"

#include "core/db/query.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

constexpr const char* kColumns =
    "期号, sales, pool, count1, amount1, count2, amount2, count3, amount3, count4, amount4,"
    " count5, amount5, count6, amount6, count7, amount7, count8, amount8, count9, amount9,"
    " addon_count1, addon_amount1, addon_count2, addon_amount2, source, read_at";
// sales, pool, then count and amount of each grade and of each add-on
constexpr int kValueColumns = 2 + 2 * kMostPrizeGrades + 2 * 2;

SqlValue sqlOf(const std::optional<std::int64_t>& value) {
    if (value) {
        return *value;
    }
    return std::monostate{};
}

std::optional<std::int64_t> valueOf(const Query& query, int column) {
    if (query.type(column) != ColumnType::Integer) {
        return std::nullopt;
    }
    return query.integer(column);
}

std::string readFailure(const std::string& reason) {
    return "读取奖金记录失败：" + reason;
}

Result<std::vector<DrawPrizes>> readRows(Database& db, const std::string& tail,
                                         const SqlParams& params) {
    Query query(db, std::string("SELECT ") + kColumns + " FROM prizes " + tail, params);
    std::vector<DrawPrizes> rows;
    while (true) {
        const Result<bool> row = query.next();
        if (!row) {
            return Error{readFailure(row.error())};
        }
        if (!*row) {
            return rows;
        }
        DrawPrizes& prizes = rows.emplace_back();
        prizes.issue = std::string(query.text(0));
        prizes.sales = valueOf(query, 1);
        prizes.pool = valueOf(query, 2);
        int column = 3;
        for (GradePrize& grade : prizes.grades) {
            grade.count = valueOf(query, column++);
            grade.amount = valueOf(query, column++);
        }
        for (GradePrize& grade : prizes.addOn) {
            grade.count = valueOf(query, column++);
            grade.amount = valueOf(query, column++);
        }
        prizes.source = std::string(query.text(1 + kValueColumns));
        prizes.readAt = std::string(query.text(2 + kValueColumns));
    }
}

}  // namespace

Status storePrizes(Database& db, const std::vector<DrawPrizes>& prizes) {
    Transaction transaction(db);
    if (auto begun = transaction.begun(); !begun) {
        return begun;
    }
    std::string marks = "?";
    for (int i = 0; i < kValueColumns + 2; ++i) {
        marks += ", ?";
    }
    const std::string sql =
        std::string("INSERT OR REPLACE INTO prizes (") + kColumns + ") VALUES (" + marks + ")";
    for (const DrawPrizes& row : prizes) {
        SqlParams params{row.issue, sqlOf(row.sales), sqlOf(row.pool)};
        for (const GradePrize& grade : row.grades) {
            params.push_back(sqlOf(grade.count));
            params.push_back(sqlOf(grade.amount));
        }
        for (const GradePrize& grade : row.addOn) {
            params.push_back(sqlOf(grade.count));
            params.push_back(sqlOf(grade.amount));
        }
        params.emplace_back(row.source);
        params.push_back(row.readAt.empty() ? SqlValue{} : SqlValue{row.readAt});
        if (auto stored = db.execute(sql, params); !stored) {
            return Error{"无法保存第 " + row.issue + " 期的奖金：" + stored.error()};
        }
    }
    return transaction.commit();
}

Result<std::optional<DrawPrizes>> readPrizes(Database& db, const std::string& issue) {
    auto rows = readRows(db, "WHERE 期号 = ?", {issue});
    if (!rows) {
        return Error{rows.error()};
    }
    if (rows->empty()) {
        return std::optional<DrawPrizes>();
    }
    return std::optional<DrawPrizes>(std::move(rows->front()));
}

Result<std::map<std::string, DrawPrizes>> readAllPrizes(Database& db) {
    auto rows = readRows(db, "", {});
    if (!rows) {
        return Error{rows.error()};
    }
    std::map<std::string, DrawPrizes> byIssue;
    for (DrawPrizes& row : *rows) {
        std::string issue = row.issue;
        byIssue.emplace(std::move(issue), std::move(row));
    }
    return byIssue;
}

Result<std::optional<std::int64_t>> poolBefore(Database& db, const std::string& issue) {
    // Issues of one game have one length, so their text order is their number order.
    Query query(db,
                "SELECT pool FROM prizes WHERE 期号 = (SELECT 期号 FROM openorder WHERE 期号 < ?"
                " ORDER BY 期号 DESC LIMIT 1)",
                {issue});
    const Result<bool> row = query.next();
    if (!row) {
        return Error{readFailure(row.error())};
    }
    return *row ? valueOf(query, 0) : std::nullopt;
}

}  // namespace strikeout
