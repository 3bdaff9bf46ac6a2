// Library verification: the same statistics on one thread (the calling thread alone) as on
// several, each equal to the single back-test, all written in one go; rejected formulas are
// left alone; a stop writes nothing.

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/backtest/backtest.h"
#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

std::vector<std::string> library() {
    std::vector<std::string> formulas;
    for (int i = 0; i < 300; ++i) {
        formulas.push_back("(红" + std::to_string(1 + i % 6) + "+" + std::to_string(i) +
                           ")*蓝 mod " + std::to_string(2 + i % 40));
    }
    formulas[7] = "红1/(蓝-蓝)";  // rejected
    return formulas;
}

RunStatistics storedRed(Database& db, const std::string& formula) {
    RecordSet row(db);
    RunStatistics s;
    if (row.open("SELECT * FROM gs WHERE 公式 = ?", {formula})) {
        row.readReal("准确率", s.accuracy);
        row.readInteger("最高连错", s.longestWrong);
        row.readInteger("最高连对", s.longestRight);
        row.readInteger("当前连错", s.currentWrong);
        row.readInteger("当前连对", s.currentRight);
    }
    return s;
}

TEST(VerifyAll, SeveralThreadsGiveWhatOneThreadGives) {
    const auto draws = testing::realHistory();
    const DrawHistory history(draws);
    const auto formulas = library();
    testing::TempDatabase one;
    testing::TempDatabase four;
    ASSERT_TRUE(insertNewFormulas(one.db(), formulas));
    ASSERT_TRUE(insertNewFormulas(four.db(), formulas));

    std::vector<long long> progress;
    VerifyAllOptions single;
    single.threads = 1;  // one thread at work: the calling thread does it all
    single.progress = [&](long long done, long long total) {
        EXPECT_EQ(total, 300);
        progress.push_back(done);
    };
    std::mutex mutex;
    std::set<std::thread::id> textThreads;
    single.appendText = [&](std::string&, const std::string&, const Result<BacktestResult>&) {
        const std::lock_guard lock(mutex);
        textThreads.insert(std::this_thread::get_id());
    };
    single.onText = [](std::string&) {};
    auto a = verifyAll(one.db(), formulas, history, single);
    EXPECT_EQ(textThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    VerifyAllOptions several;
    several.threads = 4;
    auto b = verifyAll(four.db(), formulas, history, several);
    ASSERT_TRUE(a) << a.error();
    ASSERT_TRUE(b) << b.error();
    ASSERT_EQ(a->size(), formulas.size());
    ASSERT_EQ(progress.size(), formulas.size());
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 300);
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        SCOPED_TRACE(formulas[i]);
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        ASSERT_EQ(x.ok(), y.ok());
        if (!x) {
            EXPECT_EQ(x.error(), y.error());
            continue;
        }
        auto alone = backtestFormula(formulas[i], history);
        ASSERT_TRUE(alone);
        EXPECT_EQ(x->formula, formulas[i]);
        EXPECT_EQ(x->red, alone->red);
        EXPECT_EQ(x->blue, alone->blue);
        EXPECT_EQ(y->red, alone->red);
        EXPECT_EQ(y->blue, alone->blue);
        EXPECT_EQ(storedRed(four.db(), formulas[i]), alone->red);
    }
    EXPECT_FALSE((*a)[7]);
    EXPECT_EQ(storedRed(one.db(), formulas[7]), RunStatistics{});
}

TEST(VerifyAll, StopWritesNothing) {
    const DrawHistory history(testing::realHistory());
    const auto formulas = library();
    testing::TempDatabase temp;
    ASSERT_TRUE(insertNewFormulas(temp.db(), formulas));
    CancelFlag cancel;
    VerifyAllOptions options;
    options.threads = 2;
    options.cancel = &cancel;
    options.progress = [&](long long done, long long) {
        if (done == 10) {
            cancel.request();
        }
    };
    auto stopped = verifyAll(temp.db(), formulas, history, options);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(storedRed(temp.db(), formulas[0]), RunStatistics{});
    // The database is usable afterwards: the transaction was rolled back, not left open.
    options.cancel = nullptr;
    options.progress = nullptr;
    ASSERT_TRUE(verifyAll(temp.db(), formulas, history, options));
    EXPECT_NE(storedRed(temp.db(), formulas[0]), RunStatistics{});
}

TEST(VerifyAll, EmptyLibraryAndEmptyHistory) {
    testing::TempDatabase temp;
    auto none = verifyAll(temp.db(), {}, DrawHistory(testing::sampleDraws(3)));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1"}));
    auto noDraws = verifyAll(temp.db(), {"红1"}, DrawHistory({}));
    ASSERT_TRUE(noDraws);
    ASSERT_FALSE((*noDraws)[0]);
    EXPECT_EQ(storedRed(temp.db(), "红1"), RunStatistics{});
}

// A library of several pages: each formula verified once, in table order, its text worked out
// on the workers and handed over in the same order, and every row written.
TEST(VerifyAll, LibraryOfSeveralPagesInTableOrder) {
    std::vector<Draw> draws = testing::realHistory();
    draws.resize(120);
    const DrawHistory history(draws);
    std::vector<std::string> formulas;
    for (int i = 0; i < 20000; ++i) {
        formulas.push_back("(红" + std::to_string(1 + i % 6) + "+" + std::to_string(i) + ") % " +
                           std::to_string(i % 997 == 0 ? 0 : 1 + i % 50));
    }
    testing::TempDatabase temp(draws);
    ASSERT_TRUE(insertNewFormulas(temp.db(), formulas));
    std::vector<std::string> reported;
    std::vector<std::string> texts;
    std::size_t rejected = 0;
    VerifyAllOptions options;
    options.threads = 2;
    options.onResult = [&](const std::string& formula, const Result<BacktestResult>& result) {
        reported.push_back(formula);
        rejected += result ? 0 : 1;
    };
    options.appendText = [](std::string& out, const std::string& formula,
                            const Result<BacktestResult>& result) {
        out += formula + (result ? " ok" : " rejected") + "\n";
    };
    options.onText = [&](std::string& lines) {
        for (std::size_t start = 0; start < lines.size();) {
            const std::size_t end = lines.find('\n', start);
            texts.push_back(lines.substr(start, end - start));
            start = end + 1;
        }
    };
    auto verified = verifyLibrary(temp.db(), history, true, options);
    ASSERT_TRUE(verified) << verified.error();
    EXPECT_EQ(verified->verified, formulas.size());
    EXPECT_EQ(verified->rejected, rejected);
    EXPECT_EQ(rejected, 21U);  // "% 0" every 997th formula
    ASSERT_EQ(reported, formulas);
    ASSERT_EQ(texts.size(), formulas.size());
    EXPECT_EQ(texts[1], formulas[1] + " ok");
    EXPECT_EQ(texts[997], formulas[997] + " rejected");
    RecordSet counts(temp.db());
    ASSERT_TRUE(
        counts.open("SELECT count(*) FROM gs WHERE verified_through = ? AND "
                    "(red_judged = -1) = (substr(公式, -2) = ' 0')",
                    {draws[0].issue}));
    std::int32_t written = 0;
    counts.readInteger(0, written);
    EXPECT_EQ(written, 20000);
    // Known rejections stay known: nothing left to verify.
    auto again = verifyLibrary(temp.db(), history, false, options);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->verified, 0U);
}

}  // namespace
}  // namespace strikeout
