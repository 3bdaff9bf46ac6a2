#pragma once
// Reads and writes of the formula table gs: its texts, the statistics of each formula, the pages
// that verify-all reads and the candidates of a search.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/formula_kind.h"
#include "core/common/result.h"
#include "core/db/candidate_filter.h"
#include "core/db/database.h"
#include "core/db/query.h"

struct sqlite3_stmt;

namespace strikeout {

// A formula of the library: its text and its kind. The same text may be stored under two kinds:
// they are two formulas.
struct LibraryFormula {
    std::string text;
    FormulaKind kind = FormulaKind::Number;

    bool operator==(const LibraryFormula&) const = default;
};

// The kind stored in gs.kind; any other word reads as a number kill.
FormulaKind storedKind(std::string_view word);

// Every 公式 in table order (by id), of any kind.
std::vector<std::string> formulaTexts(Database& db);
// Every formula with its kind, in table order; empty when the read fails.
std::vector<LibraryFormula> libraryFormulas(Database& db);
// Inserts formulas that are not stored yet (as text and kind), in one transaction; returns how
// many were new. Each is added at the newest stored draw (added_at).
Result<int> insertNewFormulas(Database& db, const std::vector<LibraryFormula>& formulas);
// The same for number kills.
Result<int> insertNewFormulas(Database& db, const std::vector<std::string>& formulas);
Result<int> insertNewFormulas(Database& db, std::initializer_list<std::string> formulas);
// How many rows gs holds; 0 when the count fails.
long long formulaCount(Database& db);

// One colour's statistics as gs stores them, with the calls judged and the right ones among
// them (what bringing the statistics forward over new draws needs).
struct StoredRuns {
    double accuracy = 0;
    int longestWrong = 0;
    int longestRight = 0;
    int currentWrong = 0;
    int currentRight = 0;
    int judged = 0;
    int right = 0;
    int broad = 0;  // of the judged calls, the tail kills naming four reds or two blues
};

// A formula's forward record as gs stores it: the calls judged against draws newer than the
// issue it was added at, and the right ones, per colour.
struct StoredForward {
    bool known = false;  // false: no record (added_at unknown); stored as NULL
    int redJudged = 0;
    int redRight = 0;
    int blueJudged = 0;
    int blueRight = 0;
    int redBroad = 0;  // as StoredRuns::broad
    int blueBroad = 0;
};

// What writeStatistics stores for one formula.
struct StatisticsColumns {
    StoredRuns red;
    StoredRuns blue;
    std::string_view verifiedThrough;  // the newest issue judged; empty: none (NULL)
    StoredForward forward{};
};

// The statements that store statistics, prepared once and bound per row. Used on the thread
// that owns the Database; the texts passed in need live only for the call.
class StatisticsStatements {
public:
    explicit StatisticsStatements(Database& db);
    ~StatisticsStatements();
    StatisticsStatements(const StatisticsStatements&) = delete;
    StatisticsStatements& operator=(const StatisticsStatements&) = delete;

    // Updates the row of this 公式 and kind; no row matching is not a failure.
    Status writeStatistics(std::string_view formula, FormulaKind kind,
                           const StatisticsColumns& statistics);
    // The same for the row of this id.
    Status writeStatistics(std::int64_t id, const StatisticsColumns& statistics);
    // Records that the formula was rejected on the history through `newestIssue` (red_judged
    // -1); its statistics stay as they were.
    Status markRejected(std::string_view formula, FormulaKind kind, std::string_view newestIssue);
    // The same for the row of this id.
    Status markRejected(std::int64_t id, std::string_view newestIssue);

    // What a statement's parameters are bound to: SQLite keeps a binding from one step to the
    // next, so a value the row before had is not bound again.
    struct BoundValues;

private:
    Status step(sqlite3_stmt* statement);

    Database& db_;
    sqlite3_stmt* byFormula_;
    sqlite3_stmt* byId_;
    sqlite3_stmt* rejected_;
    sqlite3_stmt* rejectedById_;
    std::unique_ptr<BoundValues> byFormulaValues_;
    std::unique_ptr<BoundValues> byIdValues_;
};

// A row of gs as verify-all reads it: the runs and call counts of both colours (accuracy is not
// read) and the issue it was verified through, empty when any of that state is missing (the
// forward record included, when the issue it was added at is known).
struct StoredFormula {
    std::int64_t id = 0;
    std::string formula;
    FormulaKind kind = FormulaKind::Number;
    StoredRuns red;
    StoredRuns blue;
    std::string verifiedThrough;
    std::string addedAt;  // empty: unknown
    StoredForward forward{};
};

// The issue each formula was added at, for the formulas where it is known.
Result<std::vector<std::pair<LibraryFormula, std::string>>> formulasAddedAt(Database& db);

// The issue the stored formula was added at; empty when unknown or not stored.
Result<std::string> formulaAddedAt(Database& db, std::string_view formula,
                                   FormulaKind kind = FormulaKind::Number);

// The formulas stored by mining ('mined' origin) and the others, each in table order.
struct FormulasByOrigin {
    std::vector<LibraryFormula> chosen;  // added by hand, from a list or at init
    std::vector<LibraryFormula> mined;
};
Result<FormulasByOrigin> formulasByOrigin(Database& db);

// The rows of gs a page at a time in table order: every row when `full` (its id and formula
// only: a full verification needs no stored state); otherwise those not verified through
// `newestIssue`, leaving out the ones known to be rejected since.
class FormulaPages {
public:
    FormulaPages(Database& db, bool full, std::string newestIssue);

    struct Count {
        std::size_t stored = 0;
        std::size_t toVerify = 0;
    };
    Result<Count> count();

    // Hands the next `limit` rows (fewer at the end, none after it) to `take` one by one; the
    // row may be moved from. Returns how many there were.
    Result<std::size_t> next(std::size_t limit, const std::function<void(StoredFormula&)>& take);

private:
    Database& db_;
    bool full_;
    std::string newestIssue_;
    std::int64_t lastId_ = 0;
};

// One candidate; the formula is a view valid until the cursor moves on.
struct CandidateRow {
    std::string_view formula;  // as stored (no mod rewrite)
    double accuracy = 0;
    int longestRight = 0;
    int longestWrong = 0;
    bool forwardKnown = false;  // the colour's forward record
    int forwardJudged = 0;
    int forwardRight = 0;
    int forwardBroad = 0;
};

// The candidates of a filter (formulas of its kind), row by row, without a copy of each: compared
// on the blue
// statistics (zql, zgld, zglc) when `blue`, the longest current right run (dqld) first, then
// table order; otherwise on the red ones (准确率, 最高连对, 最高连错) in table order.
class CandidateCursor {
public:
    CandidateCursor(Database& db, bool blue, const CandidateFilter& filter);

    // Steps to the next candidate: true on one, false after the last; an error when the
    // database is closed or rejects the query.
    Result<bool> next();
    CandidateRow row() const;

private:
    Query query_;
};

}  // namespace strikeout
