// The forward record: the calls a stored formula made after the issue it was added at. Brought
// forward draw by draw, worked out by a full verification of the library or of a list of
// formulas, it is the same, and it is what a slow count over the draws gives.

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/backtest/backtest.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/query.h"
#include "core/db/verified_formula.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

std::vector<std::string> firstFormulas() {
    std::vector<std::string> formulas;
    for (int i = 0; i < 40; ++i) {
        formulas.push_back("(红" + std::to_string(1 + i % 6) + "*" + std::to_string(i + 1) +
                           "+蓝) mod " + std::to_string(2 + i % 31) + "+期号 mod " +
                           std::to_string(3 + i % 7));
    }
    formulas.push_back("abs(19-蓝)");
    formulas.push_back("红1 % 7+蓝");  // stored as typed, with % for mod
    return formulas;
}

struct ForwardRow {
    std::string formula;
    std::optional<std::string> addedAt;
    std::optional<ForwardRecord> record;  // none: NULL columns

    bool operator==(const ForwardRow&) const = default;
};

void PrintTo(const ForwardRow& row, std::ostream* out) {
    *out << row.formula << " added at " << row.addedAt.value_or("NULL");
    if (row.record) {
        *out << ": red " << row.record->red.right << "/" << row.record->red.judged << ", blue "
             << row.record->blue.right << "/" << row.record->blue.judged;
    }
}

// The rows a verification by formula text can write: a text stored with "%" is written by its
// rewritten text, which matches no row.
std::vector<ForwardRow> withoutPercent(std::vector<ForwardRow> rows) {
    std::erase_if(rows,
                  [](const ForwardRow& row) { return row.formula.find('%') != std::string::npos; });
    return rows;
}

std::vector<ForwardRow> forwardRows(Database& db) {
    Query query(db,
                "SELECT 公式, added_at, forward_red_judged, forward_red_right, "
                "forward_blue_judged, forward_blue_right FROM gs ORDER BY id");
    std::vector<ForwardRow> rows;
    while (true) {
        auto row = query.next();
        EXPECT_TRUE(row);
        if (!row || !*row) {
            return rows;
        }
        ForwardRow out{std::string(query.text(0)), std::nullopt, std::nullopt};
        if (query.type(1) == ColumnType::Text) {
            out.addedAt = std::string(query.text(1));
        }
        if (query.type(2) == ColumnType::Integer) {
            ForwardRecord record;
            record.since = out.addedAt.value_or("");
            record.red = {static_cast<int>(query.integer(2)), static_cast<int>(query.integer(3))};
            record.blue = {static_cast<int>(query.integer(4)), static_cast<int>(query.integer(5))};
            out.record = record;
        }
        rows.push_back(std::move(out));
    }
}

// The forward record counted the slow way: every draw newer than `since` judges the call the
// draw before it made, worked out by the per-draw interpreter.
ForwardRecord slowForward(const std::string& formula, const DrawHistory& history,
                          const std::string& since) {
    const auto program = compileFormula(modRewrite(formula));
    EXPECT_TRUE(program);
    ForwardRecord record;
    record.since = since;
    for (std::size_t j = 1; j < history.size(); ++j) {
        if (history.issue(j - 1) <= since) {
            continue;
        }
        const ScalarOutcome outcome = evaluateAtDraw((*program)->tree(), history, j);
        EXPECT_EQ(outcome.error, nullptr);
        const std::int64_t whole = wholePartWithAllowance(std::fabs(outcome.value));
        ++record.red.judged;
        ++record.blue.judged;
        // Right: the number called is not drawn in the following draw.
        const auto reds = history.reds(j - 1);
        record.red.right += std::find(reds.begin(), reds.end(), redFold(whole)) == reds.end();
        record.blue.right += blueFold(whole) != history.blue(j - 1);
    }
    return record;
}

TEST(ForwardRecord, DrawsAddedOneByOneGiveTheSlowCountAndWhatFullVerificationsGive) {
    const std::vector<Draw> all = testing::realHistory();
    std::vector<Draw> newestFirst(all.begin() + 25, all.end());
    // Brought forward draw by draw; verified in full from the library; verified in full from a
    // list of formulas (as the formula page and init verify).
    testing::TempDatabase carried(newestFirst);
    testing::TempDatabase full(newestFirst);
    testing::TempDatabase listed(newestFirst);
    const std::vector<Database*> databases = {&carried.db(), &full.db(), &listed.db()};
    for (Database* db : databases) {
        ASSERT_TRUE(insertNewFormulas(*db, firstFormulas()));
        // A formula of an older file: no known issue, so no record. One added at an older draw,
        // as mining adds the formulas it picked on the draws up to there.
        ASSERT_TRUE(db->execute("UPDATE gs SET added_at = NULL WHERE id = 1"));
        ASSERT_TRUE(addVerifiedFormulas(*db, {{"红2+红3", {}, all[60].issue, true}}));
        ASSERT_TRUE(verifyLibrary(*db, DrawHistory(newestFirst), true));
    }
    const std::vector<std::string> later = {"红4*3+蓝", "abs(红6-红1)+期号 mod 5"};
    for (int k = 24; k >= 0; --k) {
        const Draw& draw = all[static_cast<std::size_t>(k)];
        SCOPED_TRACE("adding " + draw.issue);
        newestFirst.insert(newestFirst.begin(), draw);
        const DrawHistory history(newestFirst);
        for (Database* db : databases) {
            ASSERT_TRUE(insertDraws(*db, {draw}));
            if (k == 12) {
                ASSERT_TRUE(insertNewFormulas(*db, later));  // added at this draw
            }
        }
        VerifyAllOptions options;
        options.threads = 2;
        auto carriedOn = verifyLibrary(carried.db(), history, false, options);
        ASSERT_TRUE(carriedOn) << carriedOn.error();
        // Only the formulas added at this draw are verified in full.
        EXPECT_EQ(carriedOn->broughtForward,
                  firstFormulas().size() + 1 + (k < 12 ? later.size() : 0));
        ASSERT_TRUE(verifyLibrary(full.db(), history, true, options));
        ASSERT_TRUE(verifyAll(listed.db(), formulaTexts(listed.db()), history, options));

        const std::vector<ForwardRow> rows = forwardRows(carried.db());
        ASSERT_EQ(rows, forwardRows(full.db()));
        ASSERT_EQ(withoutPercent(rows), withoutPercent(forwardRows(listed.db())));
        ASSERT_EQ(rows.size(), firstFormulas().size() + 1 + (k <= 12 ? later.size() : 0));
        for (const ForwardRow& row : rows) {
            SCOPED_TRACE(row.formula);
            if (!row.addedAt) {
                EXPECT_FALSE(row.record);
                continue;
            }
            ASSERT_TRUE(row.record);
            EXPECT_EQ(*row.record, slowForward(row.formula, history, *row.addedAt));
        }
        // The first formulas were added at the newest draw of the start: 25 - k calls since.
        EXPECT_EQ(rows[1].record->red.judged, 25 - k);
    }
}

TEST(ForwardRecord, OneFormulaVerifiedAndStoredGetsItsRecordFromTheIssueItWasAddedAt) {
    const std::vector<Draw> all = testing::realHistory();
    const std::vector<Draw> older(all.begin() + 10, all.end());
    testing::TempDatabase temp(older);
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"abs(19-蓝)"}));
    for (int k = 9; k >= 0; --k) {
        ASSERT_TRUE(insertDraws(temp.db(), {all[static_cast<std::size_t>(k)]}));
    }
    const DrawHistory history(all);
    auto result = backtestFormula("abs(19-蓝)", history);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->forward.known());
    ASSERT_TRUE(writeStatistics(temp.db(), *result, history));
    EXPECT_EQ(result->forward, slowForward("abs(19-蓝)", history, older.front().issue));
    EXPECT_EQ(result->forward.red.judged, 10);
    EXPECT_EQ(forwardRows(temp.db()).front().record, result->forward);

    // Added by the formula page: at the newest stored draw, not mined.
    ASSERT_TRUE(addVerifiedFormulas(temp.db(), {{"红5+1", {}}}));
    EXPECT_EQ(forwardRows(temp.db()).back().addedAt, all.front().issue);
    auto origins = formulasByOrigin(temp.db());
    ASSERT_TRUE(origins);
    EXPECT_TRUE(origins->mined.empty());
}

}  // namespace
}  // namespace strikeout
