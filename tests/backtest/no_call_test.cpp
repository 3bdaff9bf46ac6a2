// A draw without drawn order makes no call for a formula that reads it, nor does a draw where a
// formula's value is 无 or where it reads x[去年] of a draw the history does not hold: the
// back-test, the library brought forward draw by draw and its forward record leave such a draw
// out, and give what a slow count over the calls made gives.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/backtest/backtest.h"
#include "core/backtest/library_pages.h"
#include "core/calls/call_judge.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/query.h"
#include "core/formula/formula.h"
#include "core/formula/formula_messages.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/plain_runs.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// The back-test the slow way: each draw worked out alone by the per-draw interpreter; a draw
// whose drawn order the formula reads and lacks makes no call, the oldest draws (past the
// history for 出k[n]) none either; every call made from draw j >= 1 is judged against draw
// j - 1; the accuracy is over the draws that make a call.
BacktestResult slowBacktest(const std::string& formula, const DrawHistory& history,
                            const std::string& since = {}) {
    const auto program = compileFormula(formula);
    EXPECT_TRUE(program);
    std::vector<bool> redWrong;
    std::vector<bool> blueWrong;
    std::size_t drawsWithCall = 0;
    BacktestResult result;
    result.formula = formula;
    result.forward.since = since;
    for (std::size_t j = history.size(); j-- > 0;) {
        const ScalarOutcome outcome = evaluateAtDraw((*program)->tree(), history, j);
        if (outcome.error != nullptr) {
            const std::string_view why(outcome.error);
            EXPECT_TRUE(makesNoCall(outcome) || why == formula_messages::kOutsideHistory) << why;
            continue;
        }
        ++drawsWithCall;
        if (j == 0) {
            continue;
        }
        const std::int64_t whole = wholePartWithAllowance(std::fabs(outcome.value));
        const auto reds = history.reds(j - 1);
        const bool red = std::find(reds.begin(), reds.end(), redFold(whole)) != reds.end();
        const bool blue = blueFold(whole) == history.blue(j - 1);
        redWrong.push_back(red);
        blueWrong.push_back(blue);
        result.redCalls.add(red);
        result.blueCalls.add(blue);
        if (!since.empty() && history.issue(j - 1) > since) {
            result.forward.red.add(red);
            result.forward.blue.add(blue);
        }
    }
    result.red = testing::plainRuns(redWrong);
    result.blue = testing::plainRuns(blueWrong);
    const auto wrongs = [](const std::vector<bool>& wrong) {
        return static_cast<std::size_t>(std::count(wrong.begin(), wrong.end(), true));
    };
    result.red.accuracy = accuracyOf(wrongs(redWrong), drawsWithCall, false);
    result.blue.accuracy = accuracyOf(wrongs(blueWrong), drawsWithCall, true);
    result.verifiedThrough = history.issue(0);
    return result;
}

void expectSame(const BacktestResult& got, const BacktestResult& expected) {
    EXPECT_EQ(got.red, expected.red);
    EXPECT_EQ(got.blue, expected.blue);
    EXPECT_EQ(got.redCalls, expected.redCalls);
    EXPECT_EQ(got.blueCalls, expected.blueCalls);
    EXPECT_EQ(got.verifiedThrough, expected.verifiedThrough);
    EXPECT_EQ(got.forward, expected.forward);
}

// Every stored formula's statistics, in table order, with the accuracies as stored.
std::vector<BacktestResult> storedResults(Database& db) {
    LibraryPages pages(db, false, "0");  // every row with its state: none is verified through 0
    std::vector<std::int64_t> ids;
    auto page = pages.next(1000, ids);
    EXPECT_TRUE(page) << page.error();
    std::vector<BacktestResult> results = page ? *page : std::vector<BacktestResult>{};
    Query accuracies(db, "SELECT 准确率, zql FROM gs ORDER BY id");
    for (BacktestResult& result : results) {
        auto row = accuracies.next();
        EXPECT_TRUE(row && *row);
        result.red.accuracy = accuracies.real(0);
        result.blue.accuracy = accuracies.real(1);
    }
    return results;
}

const char* const kFormulas[] = {
    "出1",
    "出1*3+出6",
    "出2+蓝[1]",
    "出3[1]*7+红2",  // reads the drawn order of the draw before
    "(出1+出2[2]) mod 11 + 期号 mod 7",
    "红1*2+蓝",  // reads no drawn order: every draw calls
    // 无: no call where the value is 无; x[去年]: none where last year's draw is not held (the
    // oldest year) or lacks the drawn order read.
    "iif(红1<=4, 无, 红1+红2)",
    "iif(蓝>8 and 红6<30, 红1*3, 无) + 红2",
    "红1[去年]*2+蓝[去年]",
    "iif(出1>20, 无, 出1[去年]+蓝)",
};

TEST(NoCall, TheBacktestOfAFormulaReadingTheDrawnOrderIsTheSlowCountOverTheCallsMade) {
    const std::vector<Draw> ordered = testing::realHistoryWithDrawnOrder();
    struct Gaps {
        const char* name;
        std::vector<std::size_t> draws;  // the draws without drawn order
    };
    const Gaps gapsCases[] = {
        {"none", {}},
        {"the newest", {0}},
        {"one in the middle", {40}},
        {"two side by side", {7, 8}},
        {"the oldest and one near it", {ordered.size() - 1, ordered.size() - 3}},
    };
    for (const Gaps& gaps : gapsCases) {
        std::vector<Draw> draws = ordered;
        for (const std::size_t i : gaps.draws) {
            draws[i].drawnOrder.reset();
        }
        const DrawHistory history(draws);
        for (const char* formula : kFormulas) {
            SCOPED_TRACE(std::string(formula) + ", gaps: " + gaps.name);
            const std::string since = draws[25].issue;
            auto result = backtestFormula(formula, history, since);
            ASSERT_TRUE(result) << result.error();
            expectSame(*result, slowBacktest(formula, history, since));
        }
    }
    // A gap changes nothing for a formula that does not read the drawn order.
    std::vector<Draw> gapped = ordered;
    gapped[40].drawnOrder.reset();
    auto plain = backtestFormula("红1*2+蓝", DrawHistory(ordered));
    auto withGap = backtestFormula("红1*2+蓝", DrawHistory(gapped));
    ASSERT_TRUE(plain && withGap);
    expectSame(*withGap, *plain);
    // Every other failure still refuses the formula.
    auto divided = backtestFormula("出1/(红1-1)", DrawHistory(gapped));
    ASSERT_FALSE(divided);
    EXPECT_NE(divided.error().find("除数为零"), std::string::npos) << divided.error();
}

TEST(NoCall, DrawsAddedOneByOneWithoutDrawnOrderCarryTheRecordAsAFullBacktestGivesIt) {
    const std::vector<Draw> all = testing::realHistoryWithDrawnOrder();
    std::vector<Draw> newestFirst(all.begin() + 8, all.end());
    newestFirst[3].drawnOrder.reset();  // an older draw read from a source without it
    const std::vector<std::string> formulas(std::begin(kFormulas), std::end(kFormulas));
    testing::TempDatabase carried(newestFirst);
    testing::TempDatabase full(newestFirst);
    for (testing::TempDatabase* db : {&carried, &full}) {
        ASSERT_TRUE(insertNewFormulas(db->db(), formulas));  // added at the newest draw
        ASSERT_TRUE(verifyLibrary(db->db(), DrawHistory(newestFirst), true));
    }
    const std::string since = newestFirst[0].issue;
    for (int k = 7; k >= 0; --k) {
        Draw draw = all[static_cast<std::size_t>(k)];
        if (k % 3 != 0) {
            draw.drawnOrder.reset();  // as the update from a source without drawn order adds it
        }
        SCOPED_TRACE("adding " + draw.issue + (draw.drawnOrder ? "" : " without drawn order"));
        newestFirst.insert(newestFirst.begin(), draw);
        const DrawHistory history(newestFirst);
        for (testing::TempDatabase* db : {&carried, &full}) {
            ASSERT_TRUE(insertDraws(db->db(), {draw}));
        }
        auto carriedOn = verifyLibrary(carried.db(), history, false);
        ASSERT_TRUE(carriedOn) << carriedOn.error();
        EXPECT_EQ(carriedOn->rejected, 0U);
        ASSERT_TRUE(verifyLibrary(full.db(), history, true));
        for (testing::TempDatabase* db : {&carried, &full}) {
            const std::vector<BacktestResult> stored = storedResults(db->db());
            ASSERT_EQ(stored.size(), formulas.size());
            for (std::size_t i = 0; i < formulas.size(); ++i) {
                SCOPED_TRACE(formulas[i]);
                expectSame(stored[i], slowBacktest(formulas[i], history, since));
            }
        }
    }
}

}  // namespace
}  // namespace strikeout
