/*
 * Reads and writes the formula table gs: formula texts and kinds, the back-test statistics for
 * each, and the queries that pick candidates. StatisticsStatements prepares four UPDATEs once and
 * remembers what each parameter holds, so writing many rows re-binds only the values that changed.
 * FormulaPages reads the rows to verify in pages keyed by id and hands each one to a callback,
 * filling the stored state only when it is complete. CandidateCursor turns a CandidateFilter into
 * a SELECT whose placeholders candidateStatement lays out and candidateParameters fills in the
 * same order.
 */
#include "core/db/formula_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/db/record_set.h"
#include "core/db/statement.h"
#include "core/db/transaction.h"

namespace strikeout {

// An unrecognised kind word, or an empty one, is read as FormulaKind::Number.
FormulaKind storedKind(std::string_view word) {
    return kindOfWord(word).value_or(FormulaKind::Number);
}

std::vector<std::string> formulaTexts(Database& db) {
    RecordSet records(db);
    std::vector<std::string> formulas;
    // Ordered by id, so texts come back in the order they were stored; an open failure gives an
    // empty list.
    if (!records.open("SELECT 公式 FROM gs ORDER BY id")) {
        return formulas;
    }
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string text;
        records.readText(0, text);
        formulas.push_back(std::move(text));
        records.next();
    }
    return formulas;
}

std::vector<LibraryFormula> libraryFormulas(Database& db) {
    std::vector<LibraryFormula> formulas;
    Query query(db, "SELECT 公式, kind FROM gs ORDER BY id");
    while (true) {
        auto row = query.next();
        // A failed step ends the list the same way as the last row does, returning what was read
        // so far without an error.
        if (!row || !*row) {
            return formulas;
        }
        formulas.push_back({std::string(query.text(0)), storedKind(query.text(1))});
    }
}

Result<int> insertNewFormulas(Database& db, const std::vector<std::string>& formulas) {
    std::vector<LibraryFormula> numberKills;
    numberKills.reserve(formulas.size());
    for (const std::string& formula : formulas) {
        // Every plain text is stored as FormulaKind::Number.
        numberKills.push_back({formula, FormulaKind::Number});
    }
    return insertNewFormulas(db, numberKills);
}

Result<int> insertNewFormulas(Database& db, std::initializer_list<std::string> formulas) {
    return insertNewFormulas(db, std::vector<std::string>(formulas));
}

Result<int> insertNewFormulas(Database& db, const std::vector<LibraryFormula>& formulas) {
    Transaction transaction(db);
    if (auto begun = transaction.begun(); !begun) {
        return Error{begun.error()};
    }
    int added = 0;
    // INSERT OR IGNORE skips a row that the table's constraints reject, so lastChanges() adds 1
    // for each stored formula and 0 for each ignored one: three formulas, one of them rejected,
    // give 2. added_at takes the greatest 期号 at the moment of insertion, or NULL when openorder is
    // empty.
    for (const LibraryFormula& formula : formulas) {
        if (auto inserted = db.execute("INSERT OR IGNORE INTO gs (公式, kind, added_at)"
                                       " VALUES (?, ?, (SELECT max(期号) FROM openorder))",
                                       {formula.text, std::string(kindWord(formula.kind))});
            !inserted) {
            return Error{inserted.error()};
        }
        added += db.lastChanges();
    }
    if (auto committed = transaction.commit(); !committed) {
        return Error{committed.error()};
    }
    return added;
}

long long formulaCount(Database& db) {
    Query query(db, "SELECT count(*) FROM gs");
    auto row = query.next();
    return row && *row ? query.integer(0) : 0;
}

namespace {

constexpr int kKeyParameter = 24;  // the row's key, after the 23 values

// All ten statistics, the state that brings them forward and the forward record, for the row
// found by the last parameter.
std::string updateStatement(const char* where) {
    // The SET list runs: the red statistics (准确率…当前连对), the blue ones (zql…dqld), the judged and
    // right counts, verified_through, four forward counts, then four broad counts. bindStatistics
    // numbers parameters 1–23 in exactly this order.
    return std::string(
               "UPDATE gs SET 准确率 = ?, 最高连错 = ?, 最高连对 = ?, 当前连错 = ?, "
               "当前连对 = ?, zql = ?, zglc = ?, zgld = ?, dqlc = ?, dqld = ?, "
               "red_judged = ?, red_right = ?, blue_judged = ?, blue_right = ?, "
               "verified_through = ?, forward_red_judged = ?, forward_red_right = ?, "
               "forward_blue_judged = ?, forward_blue_right = ?, red_broad = ?, blue_broad = ?, "
               "forward_red_broad = ?, forward_blue_broad = ? WHERE ") +
           where;
}

}  // namespace

// Remembers, for each parameter index, the kind and value last bound to one statement. SQLite
// keeps bindings across sqlite3_reset, so a value equal to the one remembered needs no new bind
// call. Every entry starts Unbound, so the first write binds all 23.
struct StatisticsStatements::BoundValues {
    enum class Kind { Unbound, Null, Integer, Real, Text };
    struct Value {
        Kind kind = Kind::Unbound;
        std::int64_t bits = 0;  // the integer, or the double's bits
        std::string text;
    };

    void integer(sqlite3_stmt* statement, int index, int value) {
        Value& bound = at(index);
        if (bound.kind != Kind::Integer || bound.bits != value) {
            sqlite3_bind_int(statement, index, value);
            bound.kind = Kind::Integer;
            bound.bits = value;
        }
    }
    void real(sqlite3_stmt* statement, int index, double value) {
        std::int64_t bits = 0;
        // The double is compared by its bit pattern, so 0.0 and -0.0 count as different and a NaN
        // matches an identical NaN.
        std::memcpy(&bits, &value, sizeof bits);
        Value& bound = at(index);
        if (bound.kind != Kind::Real || bound.bits != bits) {
            sqlite3_bind_double(statement, index, value);
            bound.kind = Kind::Real;
            bound.bits = bits;
        }
    }
    void null(sqlite3_stmt* statement, int index) {
        Value& bound = at(index);
        if (bound.kind != Kind::Null) {
            sqlite3_bind_null(statement, index);
            bound.kind = Kind::Null;
        }
    }
    // SQLite keeps its own copy of the text, as the value it is compared with stays here.
    void text(sqlite3_stmt* statement, int index, std::string_view value) {
        Value& bound = at(index);
        if (bound.kind != Kind::Text || bound.text != value) {
            sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            bound.kind = Kind::Text;
            bound.text = value;
        }
    }

private:
    Value& at(int index) { return values_[static_cast<std::size_t>(index)]; }

    std::array<Value, kKeyParameter> values_;  // parameters 1 to 23 (0 unused)
};

namespace {

// Binds the statistics, the state, the forward record and the broad counts (parameters 1 to
// 23) where they differ from those bound before; the caller binds the row's key.
void bindStatistics(sqlite3_stmt* statement, StatisticsStatements::BoundValues& bound,
                    const StatisticsColumns& statistics) {
    int i = 0;
    // i is incremented before each use, so the first value binds to parameter 1 and the last to
    // 23, following updateStatement's SET order.
    for (const StoredRuns* runs : {&statistics.red, &statistics.blue}) {
        bound.real(statement, ++i, runs->accuracy);
        bound.integer(statement, ++i, runs->longestWrong);
        bound.integer(statement, ++i, runs->longestRight);
        bound.integer(statement, ++i, runs->currentWrong);
        bound.integer(statement, ++i, runs->currentRight);
    }
    for (const StoredRuns* runs : {&statistics.red, &statistics.blue}) {
        bound.integer(statement, ++i, runs->judged);
        bound.integer(statement, ++i, runs->right);
    }
    // An empty verifiedThrough is stored as NULL, not as an empty text.
    if (statistics.verifiedThrough.empty()) {
        bound.null(statement, ++i);
    } else {
        bound.text(statement, ++i, statistics.verifiedThrough);
    }
    const StoredForward& forward = statistics.forward;
    for (const int count :
         {forward.redJudged, forward.redRight, forward.blueJudged, forward.blueRight}) {
        // Without a forward record, the four counts are NULL, while the two forward broad counts
        // below are written as 0.
        if (forward.known) {
            bound.integer(statement, ++i, count);
        } else {
            bound.null(statement, ++i);
        }
    }
    bound.integer(statement, ++i, statistics.red.broad);
    bound.integer(statement, ++i, statistics.blue.broad);
    bound.integer(statement, ++i, forward.known ? forward.redBroad : 0);
    bound.integer(statement, ++i, forward.known ? forward.blueBroad : 0);
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC lets SQLite read the caller's bytes in place without a copy; it is used only
    // for the keys, which are bound again before every step.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

// Each prepare gets a parameter list sized to its statement: 25 for the update by formula (23
// values, 公式, kind), 24 for the update by id, then 3 and 2 for the two rejections. release() hands
// over the raw statement. Every write checks that statement for null and, when it is null, returns
// the database's failure instead of stepping.
StatisticsStatements::StatisticsStatements(Database& db)
    : db_(db),
      byFormula_(prepare(db, updateStatement("公式 = ? AND kind = ?"), SqlParams(kKeyParameter + 1))
                     .release()),
      byId_(prepare(db, updateStatement("id = ?"), SqlParams(kKeyParameter)).release()),
      rejected_(prepare(db,
                        "UPDATE gs SET red_judged = -1, verified_through = ?"
                        " WHERE 公式 = ? AND kind = ?",
                        SqlParams(3))
                    .release()),
      rejectedById_(prepare(db, "UPDATE gs SET red_judged = -1, verified_through = ? WHERE id = ?",
                            SqlParams(2))
                        .release()),
      byFormulaValues_(std::make_unique<BoundValues>()),
      byIdValues_(std::make_unique<BoundValues>()) {}

// sqlite3_finalize on a null statement does nothing, so a failed prepare needs no special case
// here.
StatisticsStatements::~StatisticsStatements() {
    sqlite3_finalize(byFormula_);
    sqlite3_finalize(byId_);
    sqlite3_finalize(rejected_);
    sqlite3_finalize(rejectedById_);
}

Status StatisticsStatements::step(sqlite3_stmt* statement) {
    const int stepped = sqlite3_step(statement);
    // The texts bound without a copy (the keys) are bound afresh at every call, so they are
    // never read after it; the statistics keep their bindings, the text among them a copy.
    sqlite3_reset(statement);
    // Only SQLITE_DONE counts as success. An UPDATE whose WHERE matches no row still ends in DONE,
    // so writing statistics for a formula that is not in gs succeeds without changing anything.
    if (stepped != SQLITE_DONE) {
        DatabaseAccess::recordFailure(db_);
        return DatabaseAccess::failure(db_);
    }
    return success();
}

Status StatisticsStatements::writeStatistics(std::string_view formula, FormulaKind kind,
                                             const StatisticsColumns& statistics) {
    if (byFormula_ == nullptr) {
        return DatabaseAccess::failure(db_);
    }
    bindStatistics(byFormula_, *byFormulaValues_, statistics);
    // Parameters 24 and 25 take 公式 and kind, after bindStatistics has filled 1–23.
    bindText(byFormula_, kKeyParameter, formula);
    bindText(byFormula_, kKeyParameter + 1, kindWord(kind));
    return step(byFormula_);
}

Status StatisticsStatements::writeStatistics(std::int64_t id, const StatisticsColumns& statistics) {
    if (byId_ == nullptr) {
        return DatabaseAccess::failure(db_);
    }
    bindStatistics(byId_, *byIdValues_, statistics);
    sqlite3_bind_int64(byId_, kKeyParameter, id);
    return step(byId_);
}

Status StatisticsStatements::markRejected(std::string_view formula, FormulaKind kind,
                                          std::string_view newestIssue) {
    if (rejected_ == nullptr) {
        return DatabaseAccess::failure(db_);
    }
    // red_judged = -1 marks the row as rejected, and verified_through records the newest issue.
    // kPagesWhere skips such a row until verified_through differs from the newest issue given to
    // FormulaPages.
    bindText(rejected_, 1, newestIssue);
    bindText(rejected_, 2, formula);
    bindText(rejected_, 3, kindWord(kind));
    return step(rejected_);
}

Status StatisticsStatements::markRejected(std::int64_t id, std::string_view newestIssue) {
    if (rejectedById_ == nullptr) {
        return DatabaseAccess::failure(db_);
    }
    bindText(rejectedById_, 1, newestIssue);
    sqlite3_bind_int64(rejectedById_, 2, id);
    return step(rejectedById_);
}

Result<std::vector<std::pair<LibraryFormula, std::string>>> formulasAddedAt(Database& db) {
    // Only formulas that have an added_at are listed; unlike libraryFormulas, a failed step comes
    // back as an error.
    Query query(db, "SELECT 公式, added_at, kind FROM gs WHERE added_at IS NOT NULL ORDER BY id");
    std::vector<std::pair<LibraryFormula, std::string>> rows;
    while (true) {
        auto row = query.next();
        if (!row) {
            return Error{row.error()};
        }
        if (!*row) {
            return rows;
        }
        rows.emplace_back(LibraryFormula{std::string(query.text(0)), storedKind(query.text(2))},
                          query.text(1));
    }
}

Result<std::string> formulaAddedAt(Database& db, std::string_view formula, FormulaKind kind) {
    Query query(db, "SELECT added_at FROM gs WHERE 公式 = ? AND kind = ?",
                {std::string(formula), std::string(kindWord(kind))});
    auto row = query.next();
    if (!row) {
        return Error{row.error()};
    }
    // A formula not found and an added_at that is not text (such as NULL) both give the empty
    // text.
    return *row && query.type(0) == ColumnType::Text ? std::string(query.text(0)) : std::string();
}

Result<FormulasByOrigin> formulasByOrigin(Database& db) {
    // origin IS 'mined' yields 1 or 0, never NULL, so a row with no origin lands among the chosen.
    Query query(db, "SELECT 公式, origin IS 'mined', kind FROM gs ORDER BY id");
    FormulasByOrigin formulas;
    while (true) {
        auto row = query.next();
        if (!row) {
            return Error{row.error()};
        }
        if (!*row) {
            return formulas;
        }
        (query.integer(1) != 0 ? formulas.mined : formulas.chosen)
            .push_back({std::string(query.text(0)), storedKind(query.text(2))});
    }
}

namespace {

// Rows to verify: all, or those not verified through the newest issue, except the rejected
// ones (red_judged -1) that no change of an older draw has made stale since.
constexpr const char* kPagesWhere =
    " WHERE (?1 <> 0 OR verified_through IS NULL"
    " OR (verified_through <> ?2 AND red_judged IS NOT -1))";

// A NULL column reads as 0 and clears `complete`; nothing here sets the flag back to true.
int integerAt(const Query& query, int column, bool& complete) {
    const std::optional<std::int64_t> value = query.integerIfAny(column);
    if (!value) {
        complete = false;
        return 0;
    }
    return static_cast<int>(*value);
}

}  // namespace

FormulaPages::FormulaPages(Database& db, bool full, std::string newestIssue)
    : db_(db), full_(full), newestIssue_(std::move(newestIssue)) {}

Result<FormulaPages::Count> FormulaPages::count() {
    // Every row when full: SQLite counts a whole table without reading its rows.
    Query query(
        db_,
        full_ ? std::string("SELECT count(*) FROM gs")
              : std::string("SELECT count(*), (SELECT count(*) FROM gs) FROM gs") + kPagesWhere,
        full_ ? SqlParams{} : SqlParams{std::int64_t{0}, newestIssue_});
    auto row = query.next();
    if (!row) {
        return Error{row.error()};
    }
    // When not full, one row carries both numbers: the rows that pass kPagesWhere with ?1 bound to
    // 0, and the table's total from the subquery. A step that yields no row leaves both counts as
    // Count starts them.
    Count count;
    if (*row) {
        count.toVerify = static_cast<std::size_t>(query.integer(0));
        count.stored = full_ ? count.toVerify : static_cast<std::size_t>(query.integer(1));
    }
    return count;
}

// Pages by key: each call asks for rows with id above lastId_, in id order, at most `limit` of
// them. lastId_ advances with each row read, so the next call starts after it, and a return of 0
// means no rows remain. Full mode binds ?1 to 1, which lets every row through kPagesWhere.
Result<std::size_t> FormulaPages::next(std::size_t limit,
                                       const std::function<void(StoredFormula&)>& take) {
    // A full verification back-tests every formula afresh: it reads no stored state.
    Query query(
        db_,
        std::string(full_ ? "SELECT id, 公式, added_at, kind FROM gs"
                          : "SELECT id, 公式, added_at, kind, 最高连错, 最高连对, 当前连错, "
                            "当前连对, zglc, zgld, dqlc, dqld, red_judged, red_right, blue_judged, "
                            "blue_right, verified_through, forward_red_judged, forward_red_right, "
                            "forward_blue_judged, forward_blue_right, red_broad, blue_broad, "
                            "forward_red_broad, forward_blue_broad FROM gs") +
            kPagesWhere + " AND id > ?3 ORDER BY id LIMIT ?4",
        {std::int64_t{full_ ? 1 : 0}, newestIssue_, lastId_, static_cast<std::int64_t>(limit)});
    std::size_t rows = 0;
    StoredFormula stored;
    while (true) {
        auto row = query.next();
        if (!row) {
            return Error{row.error()};
        }
        if (!*row) {
            break;
        }
        // take receives the same object for every row, reset first, so anything it keeps must be
        // taken out before the next row.
        stored = StoredFormula{};
        stored.id = lastId_ = query.integer(0);
        stored.formula = query.text(1);
        if (query.type(2) == ColumnType::Text) {
            stored.addedAt = query.text(2);
        }
        stored.kind = storedKind(query.text(3));
        // The full SELECT has only columns 0–3, so none of the stored state below is read.
        if (full_) {
            take(stored);
            ++rows;
            continue;
        }
        bool complete = true;
        int column = 4;
        // Columns 4–11 hold the red and then the blue runs, 12–15 the judged and right counts, 16
        // verified_through, and 17–20 the forward counts.
        for (StoredRuns* runs : {&stored.red, &stored.blue}) {
            runs->longestWrong = integerAt(query, column++, complete);
            runs->longestRight = integerAt(query, column++, complete);
            runs->currentWrong = integerAt(query, column++, complete);
            runs->currentRight = integerAt(query, column++, complete);
        }
        for (StoredRuns* runs : {&stored.red, &stored.blue}) {
            runs->judged = integerAt(query, column++, complete);
            runs->right = integerAt(query, column++, complete);
        }
        const int verifiedColumn = column++;
        // Forward counts are read only for a formula with an added_at. Without one, their columns
        // are skipped and forward.known stays false, which is why column is reset to 21 before the
        // broad counts.
        if (!stored.addedAt.empty()) {
            StoredForward& forward = stored.forward;
            forward.known = true;
            forward.redJudged = integerAt(query, column++, complete);
            forward.redRight = integerAt(query, column++, complete);
            forward.blueJudged = integerAt(query, column++, complete);
            forward.blueRight = integerAt(query, column++, complete);
        }
        // The broad counts matter to class kills only (杀尾, 路, 段), which always store them.
        column = 21;
        bool broadKnown = true;
        stored.red.broad = integerAt(query, column++, broadKnown);
        stored.blue.broad = integerAt(query, column++, broadKnown);
        stored.forward.redBroad = integerAt(query, column++, broadKnown);
        stored.forward.blueBroad = integerAt(query, column++, broadKnown);
        // A NULL broad count spoils completeness only for the kinds namesClass accepts; a NULL
        // anywhere else always does. For a class kind with red_broad NULL, complete becomes false.
        complete = complete && (broadKnown || !namesClass(stored.kind));
        // An incomplete row keeps verifiedThrough empty even when the column holds an issue, so it
        // carries no verified issue to the callback.
        if (complete && query.type(verifiedColumn) == ColumnType::Text) {
            stored.verifiedThrough = query.text(verifiedColumn);
        }
        take(stored);
        ++rows;
    }
    return rows;
}

namespace {

const char* comparisonText(Comparison comparison) {
    switch (comparison) {
        case Comparison::Greater:
            return " > ?";
        case Comparison::Less:
            return " < ?";
        case Comparison::Equal:
            return " = ?";
    }
    // Reached only for a value outside the three enumerators, where it falls back to equality.
    return " = ?";
}

std::string candidateStatement(bool blue, const CandidateFilter& filter) {
    const char* accuracy = blue ? "zql" : "准确率";
    const char* longestRight = blue ? "zgld" : "最高连对";
    const char* longestWrong = blue ? "zglc" : "最高连错";
    const std::string judged = blue ? "forward_blue_judged" : "forward_red_judged";
    const std::string right = blue ? "forward_blue_right" : "forward_red_right";
    std::string forward;
    if (filter.asksForward()) {
        // A formula without a record (NULL) meets no forward criterion.
        forward = " AND " + judged + " >= ?";
        if (filter.forwardAccuracy) {
            // The 100.0 makes the division real: 2 right out of 3 judged gives about 66.67, where
            // integer division would give 66.
            forward +=
                " AND " + right + " * 100.0 / " + judged + comparisonText(filter.forwardSign);
        }
    }
    const std::string broad = blue ? "forward_blue_broad" : "forward_red_broad";
    // For red, with Greater on accuracy and a Right run, this reads "SELECT 公式, 准确率, 最高连对, 最高连错, …
    // FROM gs WHERE kind = ? AND 准确率 > ? AND 最高连对 > ?", followed by the forward part. The
    // placeholders run kind, accuracy, longest, minimum calls, forward accuracy, the order
    // candidateParameters produces. Blue rows come with the longest current right run (dqld)
    // first, ties broken by id; red rows by id alone.
    return std::string("SELECT 公式, ") + accuracy + ", " + longestRight + ", " + longestWrong +
           ", added_at IS NOT NULL, " + judged + ", " + right + ", " + broad +
           " FROM gs WHERE kind = ? AND " + accuracy + comparisonText(filter.accuracySign) +
           " AND " + (filter.longestRun == RunKind::Right ? longestRight : longestWrong) +
           comparisonText(filter.longestSign) + forward +
           (blue ? " ORDER BY dqld DESC, id" : " ORDER BY id");
}

SqlParams candidateParameters(const CandidateFilter& filter) {
    SqlParams parameters{std::string(kindWord(filter.kind)), filter.accuracy, filter.longest};
    if (filter.asksForward()) {
        // An accuracy of no calls means nothing: a criterion on it asks for one call at least.
        const long long least =
            std::max<long long>(filter.forwardMinCalls.value_or(0), filter.forwardAccuracy ? 1 : 0);
        // With forwardMinCalls unset and an accuracy criterion, least is 1; with forwardMinCalls 5
        // it is 5. The floor of 1 keeps judged above 0, so the ratio in the statement never
        // divides by zero.
        parameters.emplace_back(static_cast<std::int64_t>(least));
        if (filter.forwardAccuracy) {
            parameters.emplace_back(*filter.forwardAccuracy);
        }
    }
    return parameters;
}

}  // namespace

CandidateCursor::CandidateCursor(Database& db, bool blue, const CandidateFilter& filter)
    : query_(db, candidateStatement(blue, filter), candidateParameters(filter)) {}

// Returns the query's own result: true with a row, false when there are no more rows, or an error
// when the step fails. row() reads the current row, so it is meant to be called only after true.
Result<bool> CandidateCursor::next() {
    return query_.next();
}

CandidateRow CandidateCursor::row() const {
    CandidateRow row;
    row.formula = query_.text(0);
    // A text ends at its first NUL, as the formula reader sees it.
    row.formula = row.formula.substr(0, row.formula.find('\0'));
    // Columns 1–3 hold the accuracy and the longest runs of whichever side the statement chose,
    // red or blue.
    row.accuracy = query_.real(1);
    row.longestRight = static_cast<int>(query_.integer(2));
    row.longestWrong = static_cast<int>(query_.integer(3));
    // The forward record counts only when added_at is set and both counts are integers; otherwise
    // the forward fields and the broad count are left as CandidateRow starts them.
    row.forwardKnown = query_.integer(4) != 0 && query_.type(5) == ColumnType::Integer &&
                       query_.type(6) == ColumnType::Integer;
    if (row.forwardKnown) {
        row.forwardJudged = static_cast<int>(query_.integer(5));
        row.forwardRight = static_cast<int>(query_.integer(6));
        row.forwardBroad = static_cast<int>(query_.integer(7));
    }
    return row;
}

}  // namespace strikeout
