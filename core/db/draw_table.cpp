#include "core/db/draw_table.h"

#include <cctype>

#include "core/db/query.h"
#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {

std::vector<std::string> latestIssues(Database& db, int count) {
    RecordSet records(db);
    std::vector<std::string> issues;
    if (!records.open("SELECT 期号 FROM openorder ORDER BY 期号 DESC LIMIT ?",
                      {static_cast<std::int64_t>(count)})) {
        return issues;
    }
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string issue;
        records.readText("期号", issue);
        issues.push_back(std::move(issue));
        records.next();
    }
    return issues;
}

std::optional<std::string> greatestIssue(Database& db) {
    RecordSet records(db);
    std::string issue;
    if (!records.open("SELECT max(期号) AS 最大期号 FROM openorder") ||
        !records.readText("最大期号", issue) || issue.empty()) {
        return std::nullopt;
    }
    return issue;
}

std::string proposedNextIssue(const std::optional<std::string>& greatest) {
    long long value = 0;
    if (greatest) {
        std::size_t i = 0;
        while (i < greatest->size() && std::isspace(static_cast<unsigned char>((*greatest)[i]))) {
            ++i;
        }
        for (; i < greatest->size() && std::isdigit(static_cast<unsigned char>((*greatest)[i])) &&
               value < 100000000000000000LL;
             ++i) {
            value = value * 10 + ((*greatest)[i] - '0');
        }
    }
    return std::to_string(value + 1);
}

std::vector<Draw> readDraws(Database& db, std::optional<int> limit) {
    RecordSet records(db);
    std::vector<Draw> draws;
    const Status opened = limit ? records.open("SELECT * FROM openorder ORDER BY 期号 DESC LIMIT ?",
                                               {static_cast<std::int64_t>(*limit)})
                                : records.open("SELECT * FROM openorder ORDER BY 期号 DESC");
    if (!opened) {
        return draws;
    }
    static const char* const kReds[] = {"红1", "红2", "红3", "红4", "红5", "红6"};
    for (int i = 0; i < records.rowCount(); ++i) {
        Draw draw;
        records.readText("期号", draw.issue);
        records.readText("开奖日期", draw.date);
        for (int k = 0; k < 6; ++k) {
            records.readInteger(kReds[k], draw.reds[static_cast<std::size_t>(k)]);
        }
        records.readInteger("蓝", draw.blue);
        // The drawn order counts only when all six are there.
        static const char* const kOrder[] = {"出1", "出2", "出3", "出4", "出5", "出6"};
        std::array<int, 6> order{};
        bool complete = true;
        for (int k = 0; k < 6; ++k) {
            complete =
                records.readInteger(kOrder[k], order[static_cast<std::size_t>(k)]) && complete;
        }
        if (complete) {
            draw.drawnOrder = order;
        }
        draws.push_back(std::move(draw));
        records.next();
    }
    return draws;
}

namespace {

// The date, the numbers and the drawn order (NULL when unknown) of a draw, in column order, as
// bound parameters.
SqlParams drawValues(const Draw& draw) {
    SqlParams params{draw.date};
    for (int red : draw.reds) {
        params.emplace_back(static_cast<std::int64_t>(red));
    }
    params.emplace_back(static_cast<std::int64_t>(draw.blue));
    for (std::size_t k = 0; k < 6; ++k) {
        if (draw.drawnOrder) {
            params.emplace_back(static_cast<std::int64_t>((*draw.drawnOrder)[k]));
        } else {
            params.emplace_back(std::monostate{});
        }
    }
    return params;
}

}  // namespace

Result<bool> hasDraw(Database& db, const std::string& issue) {
    RecordSet records(db);
    if (auto opened = records.open("SELECT 1 FROM openorder WHERE 期号 = ?", {issue}); !opened) {
        return Error{opened.error()};
    }
    return records.rowCount() != 0;
}

Status insertDraw(Database& db, const Draw& draw) {
    SqlParams params{draw.issue};
    SqlParams values = drawValues(draw);
    params.insert(params.end(), values.begin(), values.end());
    if (auto done =
            db.execute("INSERT INTO openorder (期号, 开奖日期, 红1, 红2, 红3, 红4, 红5, 红6, 蓝,"
                       " 出1, 出2, 出3, 出4, 出5, 出6)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       params);
        !done) {
        return Error{"期号 " + draw.issue + "：" + done.error()};
    }
    return success();
}

Status updateDraw(Database& db, const Draw& draw) {
    SqlParams params = drawValues(draw);
    params.emplace_back(draw.issue);
    if (auto done = db.execute(
            "UPDATE openorder SET 开奖日期 = ?, 红1 = ?, 红2 = ?, 红3 = ?, 红4 = ?, 红5 = ?,"
            " 红6 = ?, 蓝 = ?, 出1 = ?, 出2 = ?, 出3 = ?, 出4 = ?, 出5 = ?, 出6 = ? WHERE 期号 = ?",
            params);
        !done) {
        return Error{"期号 " + draw.issue + "：" + done.error()};
    }
    if (db.lastChanges() != 1) {
        return Error{"期号 " + draw.issue + " 没有存储"};
    }
    return success();
}

Status insertDraws(Database& db, const std::vector<Draw>& draws) {
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{transaction.begun().error()};
    }
    for (const Draw& draw : draws) {
        if (auto inserted = insertDraw(db, draw); !inserted) {
            return inserted;
        }
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return success();
}

Status removeDraw(Database& db, const std::string& issue) {
    return db.execute("DELETE FROM openorder WHERE 期号 = ?", {issue});
}

long long drawCount(Database& db) {
    Query query(db, "SELECT count(*) FROM openorder");
    auto row = query.next();
    return row && *row ? query.integer(0) : 0;
}

}  // namespace strikeout
