/*
 * Records where each stored draw came from, and fills in the drawn-order columns 出1…出6 of
 * openorder. readTimeNow gives the UTC text that the setters store in 读取时间. Writes go through
 * Database::execute and pass on its error text. Reads go through RecordSet and return an empty map
 * or set when the query cannot be opened, so a caller cannot tell a failed read from an empty one.
 * issuesWithoutDrawnOrder checks hasDrawnOrderColumns() first, so a table without 出1 yields no
 * issues.
 */
#include "core/db/draw_provenance.h"

#include <cstdint>
#include <ctime>

#include "core/common/os_time.h"
#include "core/db/record_set.h"

namespace strikeout {

std::string readTimeNow() {
    std::time_t now = std::time(nullptr);
    const std::tm utc = utcCalendar(now);
    char buffer[32];
    // The format writes 19 characters for a four-digit year, well inside the 32-byte buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &utc);
    return buffer;
}

Status setDrawSource(Database& db, const std::string& issue, std::string_view source,
                     const std::string& readAt) {
    if (auto done = db.execute("UPDATE openorder SET 来源 = ?, 读取时间 = ? WHERE 期号 = ?",
                               {std::string(source), readAt, issue});
        !done) {
        return Error{done.error()};
    }
    return success();
}

Status setMissingSources(Database& db, std::string_view source, const std::string& readAt) {
    // Only rows whose 来源 is NULL change, so a source already recorded is never overwritten, and a
    // second call finds nothing left to set.
    if (auto done = db.execute("UPDATE openorder SET 来源 = ?, 读取时间 = ? WHERE 来源 IS NULL",
                               {std::string(source), readAt});
        !done) {
        return Error{done.error()};
    }
    return success();
}

std::map<std::string, DrawProvenance> readDrawSources(Database& db) {
    std::map<std::string, DrawProvenance> sources;
    RecordSet records(db);
    if (!records.open("SELECT 期号, 来源, 读取时间 FROM openorder WHERE 来源 IS NOT NULL")) {
        return sources;
    }
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string issue;
        DrawProvenance provenance;
        records.readText(0, issue);
        records.readText(1, provenance.source);
        records.readText(2, provenance.readAt);
        // emplace keeps the first row when an issue appears twice.
        sources.emplace(std::move(issue), std::move(provenance));
        records.next();
    }
    return sources;
}

bool hasDrawnOrderColumns(Database& db) {
    RecordSet records(db);
    return records.open("SELECT name FROM pragma_table_info('openorder') WHERE name = ?",
                        {std::string("出1")}) &&
           records.rowCount() == 1;
}

std::set<std::string> issuesWithoutDrawnOrder(Database& db) {
    std::set<std::string> issues;
    if (!hasDrawnOrderColumns(db)) {
        return issues;
    }
    RecordSet records(db);
    if (!records.open("SELECT 期号 FROM openorder WHERE 出1 IS NULL")) {
        return issues;
    }
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string issue;
        records.readText(0, issue);
        issues.insert(std::move(issue));
        records.next();
    }
    return issues;
}

Status fillDrawnOrder(Database& db, const std::string& issue,
                      const std::array<int, kMostRedsDrawn>& order) {
    // The parameters follow the placeholders: the array's entries fill 出1, 出2, … in order, and the
    // issue comes last for the WHERE.
    SqlParams params;
    for (int red : order) {
        params.emplace_back(static_cast<std::int64_t>(red));
    }
    params.emplace_back(issue);
    // The 出1 IS NULL condition keeps a known order from being replaced. A draw that already has an
    // order, or an issue that is not stored, changes no row and still returns success.
    if (auto done =
            db.execute("UPDATE openorder SET 出1 = ?, 出2 = ?, 出3 = ?, 出4 = ?, 出5 = ?, 出6 = ?"
                       " WHERE 期号 = ? AND 出1 IS NULL",
                       params);
        !done) {
        return Error{done.error()};
    }
    return success();
}

}  // namespace strikeout
