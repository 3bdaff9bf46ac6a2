// A library that stays current: after new draws every formula's statistics are brought forward
// over the new draws only, and come out exactly as a full verification gives them; a change of
// an older draw makes the formulas verified through it stale, so they are verified in full.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/backtest/backtest.h"
#include "core/calls/call_judge.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/migrations.h"
#include "core/db/record_set.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

std::vector<std::string> library() {
    std::vector<std::string> formulas;
    for (int i = 0; i < 120; ++i) {
        formulas.push_back("(红" + std::to_string(1 + i % 6) + "*" + std::to_string(i) +
                           "+蓝) mod " + std::to_string(2 + i % 37) + "+红" +
                           std::to_string(1 + (i + 3) % 6));
    }
    formulas.push_back("红1/(蓝-蓝)");    // rejected on every draw
    formulas.push_back("红1 % (蓝-蓝)");  // the same, stored as typed with % for mod
    formulas.push_back("100/(红1-1)");    // rejected on the draws whose 红1 is 1
    formulas.push_back("红1^30");         // huge values
    formulas.push_back("期号 mod 33");
    formulas.push_back("蓝[1]+红3[2]*和值[1]");  // earlier draws: the oldest make no call
    formulas.push_back("iif(1, 红1, 蓝[5])");    // the branch not taken reads no draw
    formulas.push_back("iif(红1 > 10, 蓝[2], 红2 % 7)");
    return formulas;
}

// Every statistics column and the state, one text per formula in table order.
std::vector<std::string> storedRows(Database& db) {
    RecordSet rows(db);
    std::vector<std::string> out;
    EXPECT_TRUE(rows.open(
        "SELECT 公式 || '|' || 准确率 || '|' || 最高连错 || '|' || 最高连对 || '|' || 当前连错 "
        "|| '|' || 当前连对 || '|' || zql || '|' || zglc || '|' || zgld || '|' || dqlc || '|' "
        "|| dqld FROM gs ORDER BY id"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        std::string text;
        rows.readText(0, text);
        out.push_back(text);
        rows.next();
    }
    return out;
}

TEST(CarryForward, TwentyNewDrawsOneAtATimeGiveWhatAFullVerificationGives) {
    const std::vector<Draw> all = testing::realHistory();
    const std::vector<Draw> older(all.begin() + 20, all.end());
    testing::TempDatabase carried(older);
    testing::TempDatabase full(older);
    for (Database* db : {&carried.db(), &full.db()}) {
        ASSERT_TRUE(insertNewFormulas(*db, library()));
        auto verified = verifyLibrary(*db, DrawHistory(older), true);
        ASSERT_TRUE(verified) << verified.error();
    }
    std::vector<Draw> newestFirst = older;
    for (int k = 19; k >= 0; --k) {
        SCOPED_TRACE("adding " + all[static_cast<std::size_t>(k)].issue);
        newestFirst.insert(newestFirst.begin(), all[static_cast<std::size_t>(k)]);
        const DrawHistory history(newestFirst);
        ASSERT_TRUE(insertDraws(carried.db(), {all[static_cast<std::size_t>(k)]}));
        ASSERT_TRUE(insertDraws(full.db(), {all[static_cast<std::size_t>(k)]}));
        VerifyAllOptions options;
        options.threads = 2;
        auto forward = verifyLibrary(carried.db(), history, false, options);
        ASSERT_TRUE(forward) << forward.error();
        auto whole = verifyLibrary(full.db(), history, true, options);
        ASSERT_TRUE(whole) << whole.error();
        // Known rejections are not tried again; every other formula is brought forward.
        EXPECT_EQ(forward->rejected, 0U);
        EXPECT_EQ(forward->broughtForward, forward->verified);
        EXPECT_GE(forward->verified, library().size() - 3);
        ASSERT_EQ(storedRows(carried.db()), storedRows(full.db()));
        // Now current: nothing to do until the draws change again.
        auto again = verifyLibrary(carried.db(), history, false, options);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->verified, 0U);
        EXPECT_EQ(again->current, library().size());
    }
}

TEST(CarryForward, ChangedOrDeletedOlderDrawMakesTheLibraryStale) {
    std::vector<Draw> draws = testing::realHistory();
    draws.resize(200);
    testing::TempDatabase temp(draws);
    ASSERT_TRUE(insertNewFormulas(temp.db(), library()));
    ASSERT_TRUE(verifyLibrary(temp.db(), DrawHistory(draws), true));

    draws[50].reds[0] = draws[50].reds[0] == 1 ? 2 : 1;  // 100/(红1-1) may fail there now
    ASSERT_TRUE(temp.db().execute("UPDATE openorder SET 红1 = ? WHERE 期号 = ?",
                                  {std::int64_t{draws[50].reds[0]}, draws[50].issue}));
    auto changed = verifyLibrary(temp.db(), DrawHistory(draws), false);
    ASSERT_TRUE(changed) << changed.error();
    EXPECT_EQ(changed->verified, library().size());
    EXPECT_EQ(changed->broughtForward, 0U);
    const auto afterChange = storedRows(temp.db());
    ASSERT_TRUE(verifyLibrary(temp.db(), DrawHistory(draws), true));
    EXPECT_EQ(storedRows(temp.db()), afterChange);

    // Deleting the newest draw leaves formulas verified through it stale as well.
    ASSERT_TRUE(temp.db().execute("DELETE FROM openorder WHERE 期号 = ?", {draws[0].issue}));
    draws.erase(draws.begin());
    auto deleted = verifyLibrary(temp.db(), DrawHistory(draws), false);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->verified, library().size());
    EXPECT_EQ(deleted->broughtForward, 0U);
}

TEST(CarryForward, ExtendedRunsMatchTheRunsOfTheLongerSequence) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 500; ++trial) {
        const std::size_t m = static_cast<std::size_t>(trial % 150);
        const std::size_t extra = 1 + static_cast<std::size_t>(trial % 9);
        const double wrongShare = (trial % 5) / 4.0;
        // Bit j is call j, newest first: the `extra` newest calls come last to the old runs.
        std::vector<std::uint64_t> bits((m + extra + 63) / 64 + 1, 0);
        for (std::size_t j = 0; j < m + extra; ++j) {
            bits[j / 64] |=
                static_cast<std::uint64_t>(std::bernoulli_distribution(wrongShare)(random))
                << (j % 64);
        }
        auto bit = [&](std::size_t j) { return ((bits[j / 64] >> (j % 64)) & 1U) != 0; };
        std::vector<std::uint64_t> older((m + 63) / 64 + 1, 0);
        for (std::size_t j = 0; j < m; ++j) {
            older[j / 64] |= static_cast<std::uint64_t>(bit(extra + j)) << (j % 64);
        }
        RunStatistics runs = runStatistics(older.data(), m, m + 1, false);
        for (std::size_t k = extra; k-- > 0;) {
            extendRuns(runs, static_cast<int>(m + extra - 1 - k), bit(k));
        }
        const RunStatistics whole = runStatistics(bits.data(), m + extra, m + extra + 1, false);
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_EQ(runs.longestWrong, whole.longestWrong);
        EXPECT_EQ(runs.longestRight, whole.longestRight);
        EXPECT_EQ(runs.currentWrong, whole.currentWrong);
        EXPECT_EQ(runs.currentRight, whole.currentRight);
    }
}

}  // namespace
}  // namespace strikeout
