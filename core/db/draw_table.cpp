/*
 * Maps Draw values to and from rows of openorder, whose columns are 期号, 开奖日期, 红1…红6, 蓝, 出1…出6 and
 * 蓝2. Reads go through readDrawRows, which takes each column by its position. Writes go through
 * drawValues, which lays out the same columns after 期号 for both INSERT and UPDATE, so the column
 * lists in those statements and in the SELECT must keep one order. db.game() decides how many
 * front and back places count: unused places become NULL on write, and on read it decides whether
 * a drawn order is complete.
 */
#include "core/db/draw_table.h"

#include <cctype>
#include <cstdio>

#include "core/common/number_text.h"
#include "core/db/query.h"
#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

std::string readFailure(const std::string& reason) {
    return "读取开奖记录失败：" + reason;
}

}  // namespace

Result<std::vector<std::string>> latestIssues(Database& db, int count) {
    RecordSet records(db);
    // SQLite treats a negative LIMIT as no limit, so a negative count lists every issue.
    if (auto opened = records.open("SELECT 期号 FROM openorder ORDER BY 期号 DESC LIMIT ?",
                                   {static_cast<std::int64_t>(count)});
        !opened) {
        return Error{readFailure(opened.error())};
    }
    std::vector<std::string> issues;
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string issue;
        records.readText("期号", issue);
        issues.push_back(std::move(issue));
        records.next();
    }
    return issues;
}

Result<std::optional<std::string>> greatestIssue(Database& db) {
    RecordSet records(db);
    if (auto opened = records.open("SELECT max(期号) AS 最大期号 FROM openorder"); !opened) {
        return Error{readFailure(opened.error())};
    }
    std::string issue;
    // An empty table makes max() NULL; a failed read and an empty text both give nullopt.
    if (!records.readText("最大期号", issue) || issue.empty()) {
        return std::optional<std::string>();
    }
    return std::optional<std::string>(std::move(issue));
}

std::string proposedNextIssue(const std::optional<std::string>& greatest) {
    long long value = 0;
    if (greatest) {
        std::size_t i = 0;
        // Leading whitespace is skipped, then digits are added up until the first non-digit. The
        // cap stops adding once the value reaches 10^17, so value * 10 + 9 stays inside long long.
        // For "2026096" the value is 2026096, and the proposal is built from 2026097.
        while (i < greatest->size() && std::isspace(static_cast<unsigned char>((*greatest)[i]))) {
            ++i;
        }
        for (; i < greatest->size() && std::isdigit(static_cast<unsigned char>((*greatest)[i])) &&
               value < 100000000000000000LL;
             ++i) {
            value = value * 10 + ((*greatest)[i] - '0');
        }
    }
    // Written with as many digits as the greatest issue at least ("09153" → "09154").
    std::size_t digits = 0;
    // Digits are counted over the whole run, including any past the cap, so the width follows the
    // text: "2026096" gives 7. With no greatest issue, both the value and the width are 0, so the
    // proposal is built from 1 with no width.
    if (greatest) {
        const std::string& text = *greatest;
        std::size_t i = text.find_first_not_of(" \t\r\n");
        while (i != std::string::npos && i < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
            ++i;
        }
    }
    return issueText(value + 1, digits);
}

namespace {

// A text column's value as text: "" for NULL, a number written out.
std::string textOf(const Query& query, int column) {
    // Values not stored as text are still turned into text, so an issue or date stored as a number
    // reads back: the integer 2026096 becomes "2026096", and the real 2026096.0 becomes
    // "2026096.00000000".
    switch (query.type(column)) {
        case ColumnType::Null:
            return {};
        case ColumnType::Integer:
            return std::to_string(query.integer(column));
        case ColumnType::Real: {
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, "%.8f", query.real(column));
            return buffer;
        }
        default:
            return std::string(query.text(column));
    }
}

// An integer column's value, when it holds an integer.
bool readInteger(const Query& query, int column, int& out) {
    // Any other type, NULL included, leaves `out` untouched and returns false, so the field keeps
    // the value the Draw already had.
    if (query.type(column) != ColumnType::Integer) {
        return false;
    }
    out = static_cast<int>(query.integer(column));
    return true;
}

}  // namespace

namespace {

// The draws a SELECT of the draw columns finds, in its order; `tail` follows FROM openorder.
Result<std::vector<Draw>> readDrawRows(Database& db, const std::string& tail,
                                       const SqlParams& params) {
    // Read row by row, each value by its position.
    const std::string sql =
        "SELECT 期号, 开奖日期, 红1, 红2, 红3, 红4, 红5, 红6, 蓝, 出1, 出2, 出3, 出4, 出5, 出6, "
        "蓝2 FROM openorder " +
        tail;
    Query query(db, sql, params);
    std::vector<Draw> draws;
    while (true) {
        const Result<bool> row = query.next();
        // A failed step drops the draws read so far and returns only the error, with the
        // read-failure prefix.
        if (!row) {
            return Error{readFailure(row.error())};
        }
        if (!*row) {
            return draws;
        }
        // Columns by position: 0 期号, 1 开奖日期, 2–7 红1–红6, 8 蓝, 9–14 出1–出6, 15 蓝2.
        Draw& draw = draws.emplace_back();
        draw.issue = textOf(query, 0);
        draw.date = textOf(query, 1);
        for (int k = 0; k < kMostRedsDrawn; ++k) {
            readInteger(query, 2 + k, draw.reds[static_cast<std::size_t>(k)]);
        }
        readInteger(query, 8, draw.blue);
        readInteger(query, 15, draw.blue2);
        // The drawn order counts only when all the game's front numbers are there.
        std::array<int, kMostRedsDrawn> order{};
        bool complete = true;
        for (int k = 0; k < db.game().redsDrawn; ++k) {
            // readInteger runs before the &&, so every column in range is read even after one is
            // missing. A game of five front numbers looks at 出1–出5 only, and any NULL among them
            // leaves drawnOrder unset.
            complete = readInteger(query, 9 + k, order[static_cast<std::size_t>(k)]) && complete;
        }
        if (complete) {
            draw.drawnOrder = order;
        }
    }
}

}  // namespace

Result<std::vector<Draw>> readDraws(Database& db, std::optional<int> limit) {
    std::string tail = "ORDER BY 期号 DESC";
    SqlParams params;
    // Without a limit, no LIMIT clause is added and every draw is read.
    if (limit) {
        tail += " LIMIT ?";
        params.emplace_back(static_cast<std::int64_t>(*limit));
    }
    return readDrawRows(db, tail, params);
}

Result<std::optional<Draw>> readDraw(Database& db, const std::string& issue) {
    // Only the first row found is kept; the rest of the vector is discarded.
    auto draws = readDrawRows(db, "WHERE 期号 = ?", {issue});
    if (!draws) {
        return Error{draws.error()};
    }
    if (draws->empty()) {
        return std::optional<Draw>();
    }
    return std::optional<Draw>(std::move(draws->front()));
}

namespace {

// The date, the numbers and the drawn order (NULL when unknown) of a draw, in column order, as
// bound parameters.
// A place the game does not fill (红6 of 大乐透, 蓝2 of 双色球) is NULL.
SqlParams drawValues(const Game& game, const Draw& draw) {
    // A place marked unused becomes std::monostate instead of its number.
    const auto number = [](bool used, int value) -> SqlValue {
        if (used) {
            return static_cast<std::int64_t>(value);
        }
        return std::monostate{};
    };
    // The order is date, 红1–红6, 蓝, 出1–出6, 蓝2. This matches the columns after 期号 in insertDraw and
    // the SET list before the WHERE in updateDraw. With no drawn order, all six 出 places are NULL;
    // with one, a five-number game still writes NULL to 出6.
    SqlParams params{draw.date};
    for (int k = 0; k < kMostRedsDrawn; ++k) {
        params.push_back(number(k < game.redsDrawn, draw.reds[static_cast<std::size_t>(k)]));
    }
    // 蓝 is written for every game, with no check of bluesDrawn.
    params.emplace_back(static_cast<std::int64_t>(draw.blue));
    for (int k = 0; k < kMostRedsDrawn; ++k) {
        params.push_back(
            number(draw.drawnOrder && k < game.redsDrawn,
                   draw.drawnOrder ? (*draw.drawnOrder)[static_cast<std::size_t>(k)] : 0));
    }
    params.push_back(number(game.bluesDrawn > 1, draw.blue2));
    return params;
}

}  // namespace

Result<bool> hasDraw(Database& db, const std::string& issue) {
    RecordSet records(db);
    if (auto opened = records.open("SELECT 1 FROM openorder WHERE 期号 = ?", {issue}); !opened) {
        return Error{opened.error()};
    }
    // Any row means the issue is stored; the selected value itself is never read.
    return records.rowCount() != 0;
}

Status insertDraw(Database& db, const Draw& draw) {
    // 期号 leads, then the fifteen values from drawValues, filling the sixteen placeholders.
    SqlParams params{draw.issue};
    SqlParams values = drawValues(db.game(), draw);
    params.insert(params.end(), values.begin(), values.end());
    if (auto done =
            db.execute("INSERT INTO openorder (期号, 开奖日期, 红1, 红2, 红3, 红4, 红5, 红6, 蓝,"
                       " 出1, 出2, 出3, 出4, 出5, 出6, 蓝2)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       params);
        !done) {
        // The error names the issue, so a failure inside insertDraws tells which draw was
        // rejected.
        return Error{"期号 " + draw.issue + "：" + done.error()};
    }
    return success();
}

Status updateDraw(Database& db, const Draw& draw) {
    SqlParams params = drawValues(db.game(), draw);
    // The issue goes last, to fill the WHERE placeholder.
    params.emplace_back(draw.issue);
    if (auto done = db.execute(
            "UPDATE openorder SET 开奖日期 = ?, 红1 = ?, 红2 = ?, 红3 = ?, 红4 = ?, 红5 = ?,"
            " 红6 = ?, 蓝 = ?, 出1 = ?, 出2 = ?, 出3 = ?, 出4 = ?, 出5 = ?, 出6 = ?, 蓝2 = ?"
            " WHERE 期号 = ?",
            params);
        !done) {
        return Error{"期号 " + draw.issue + "：" + done.error()};
    }
    // An UPDATE that matches no row still succeeds, so the change count is what shows that the
    // issue is not stored.
    if (db.lastChanges() != 1) {
        return Error{"期号 " + draw.issue + " 没有存储"};
    }
    return success();
}

Status insertDraws(Database& db, const std::vector<Draw>& draws) {
    // All the inserts share one transaction; the first failure returns before commit() is reached.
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
    // A failed step and a missing row both give 0, so a failure looks the same as an empty table.
    return row && *row ? query.integer(0) : 0;
}

}  // namespace strikeout
