// The back-test of one formula: the worked example, the small histories, the folds of the
// calls, and the fast path against a literal reading of the tally rules on the real history.

#include "core/backtest/backtest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/calls/call_judge.h"
#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// Draws, newest first, whose reds hold `hit` where the flag is set and never otherwise, and
// whose blue is `hit` where the blue flag is set.
std::vector<Draw> drawsWith(const std::vector<bool>& redHit, const std::vector<bool>& blueHit,
                            int hit) {
    std::vector<Draw> draws;
    for (std::size_t i = 0; i < redHit.size(); ++i) {
        Draw draw;
        draw.issue = std::to_string(2020100 - static_cast<int>(i));
        draw.reds = {20, 21, 22, 23, 24, redHit[i] ? hit : 25};
        draw.blue = blueHit[i] ? hit : 15;
        draws.push_back(draw);
    }
    return draws;
}

// The tally rules read literally, one judged call at a time (position j from 2).
struct LiteralTally {
    int wrongCount = 0, lastWrong = 0, lastRight = 0, wrongRun = 0, rightRun = 0;
    int longestWrong = 0, longestRight = 0, currentWrong = 0, currentRight = 0, phase = 0;

    void judge(int j, bool wrong) {
        int& count = wrongCount;
        int& last = wrong ? lastWrong : lastRight;
        int& run = wrong ? wrongRun : rightRun;
        int& longest = wrong ? longestWrong : longestRight;
        int& current = wrong ? currentWrong : currentRight;
        if (wrong) {
            ++count;
        }
        if (last == j - 1) {
            ++run;
            if (run >= longest) {
                longest = run;
                if (phase == 1) {
                    current = run;
                }
            }
        } else {
            if (phase == 0) {
                current = 1;
                phase = 1;
            } else {
                phase = 2;
            }
            run = 1;
            if (longest == 0) {
                longest = 1;
            }
        }
        last = j;
    }
};

void expectRuns(const RunStatistics& s, int longestWrong, int longestRight, int currentWrong,
                int currentRight) {
    EXPECT_EQ(s.longestWrong, longestWrong);
    EXPECT_EQ(s.longestRight, longestRight);
    EXPECT_EQ(s.currentWrong, currentWrong);
    EXPECT_EQ(s.currentRight, currentRight);
}

TEST(Backtest, WorkedExample) {
    // Calls from the newest back: wrong, wrong, right, wrong, right, right, right. The call of
    // each draw is 5; it is wrong when the draw before it in the list holds 5.
    const DrawHistory history(drawsWith({true, true, false, true, false, false, false, false},
                                        {true, false, false, false, false, false, false, false},
                                        5));
    auto result = backtestFormula("5", history);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(result->formula, "5");
    expectRuns(result->red, 2, 3, 2, 0);
    EXPECT_EQ(result->red.accuracy, 62.5);  // 3 wrong of 8 draws read
    expectRuns(result->blue, 1, 6, 1, 0);
    EXPECT_EQ(result->blue.accuracy, 88);  // 12.5 cut to 12
}

TEST(Backtest, TheOldestDrawsMakeNoCallForAFormulaOverEarlierDraws) {
    // The worked example's history; reading 3 draws before leaves calls on the newest 5 only:
    // red wrong, wrong, right, wrong (3 of 5), blue wrong, right, right, right (1 of 5).
    const std::vector<Draw> draws =
        drawsWith({true, true, false, true, false, false, false, false},
                  {true, false, false, false, false, false, false, false}, 5);
    auto lagged = backtestFormula("5+蓝[3]*0", DrawHistory(draws));
    ASSERT_TRUE(lagged) << lagged.error();
    EXPECT_EQ(lagged->red, (RunStatistics{40, 2, 1, 2, 0}));
    EXPECT_EQ(lagged->blue, (RunStatistics{80, 1, 3, 1, 0}));
    auto newestFive = backtestFormula("5", DrawHistory({draws.begin(), draws.begin() + 5}));
    ASSERT_TRUE(newestFive);
    EXPECT_EQ(newestFive->red, lagged->red);
    EXPECT_EQ(newestFive->blue, lagged->blue);
    // One draw with a call: nothing judged. None: refused.
    auto one = backtestFormula("5+蓝[7]*0", DrawHistory(draws));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->red, (RunStatistics{100, 0, 0, 0, 0}));
    auto none = backtestFormula("蓝[8]", DrawHistory(draws));
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("期数不够"), std::string::npos) << none.error();
}

TEST(Backtest, ADrawWithoutDrawnOrderMakesNoCallForAFormulaReadingIt) {
    std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    auto whole = backtestFormula("出1+出6[1]", DrawHistory(draws));
    ASSERT_TRUE(whole);
    draws[3].drawnOrder.reset();
    // Draws 3 (出1) and 2 (出6[1] reads draw 3) make no call: two calls fewer are judged.
    auto gapped = backtestFormula("出1+出6[1]", DrawHistory(draws));
    ASSERT_TRUE(gapped) << gapped.error();
    EXPECT_EQ(gapped->redCalls.judged, whole->redCalls.judged - 2);
    EXPECT_EQ(gapped->blueCalls.judged, whole->blueCalls.judged - 2);
    EXPECT_TRUE(backtestFormula("红1+蓝[1]", DrawHistory(draws)));
}

TEST(Backtest, RunsOfRandomCallSequencesFollowTheLiteralRules) {
    std::mt19937 random(42);
    // Short sequences of every share of wrong calls, then long ones (runs across many words).
    for (int trial = 0; trial < 2300; ++trial) {
        const std::size_t m = trial < 2000 ? 1 + static_cast<std::size_t>(trial % 300)
                                           : 1000 + static_cast<std::size_t>(trial - 2000) * 11;
        const double wrongShare =
            trial < 2000 ? (trial % 7) / 6.0 : std::array{0.002, 0.06, 0.18, 0.5, 0.95}[trial % 5];
        std::vector<std::uint64_t> bits((m + 63) / 64 + 1, 0);
        LiteralTally literal;
        for (std::size_t j = 0; j < m; ++j) {
            const bool wrong = std::bernoulli_distribution(wrongShare)(random);
            bits[j / 64] |= static_cast<std::uint64_t>(wrong) << (j % 64);
            literal.judge(static_cast<int>(j + 2), wrong);
        }
        std::size_t wrongCalls = 0;
        const RunStatistics s = runStatistics(bits.data(), m, m + 1, false, &wrongCalls);
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_EQ(wrongCalls, static_cast<std::size_t>(literal.wrongCount));
        expectRuns(s, literal.longestWrong, literal.longestRight, literal.currentWrong,
                   literal.currentRight);
    }
}

TEST(Backtest, SmallHistories) {
    // One draw: nothing is judged.
    auto one = backtestFormula("红1", DrawHistory(drawsWith({false}, {false}, 5)));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->red, (RunStatistics{100, 0, 0, 0, 0}));
    EXPECT_EQ(one->blue, (RunStatistics{100, 0, 0, 0, 0}));
    // Two draws, the red call wrong: 1 / 2 wrong.
    auto two = backtestFormula("5", DrawHistory(drawsWith({true, false}, {false, false}, 5)));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->red, (RunStatistics{50, 1, 0, 1, 0}));
    EXPECT_EQ(two->blue, (RunStatistics{100, 0, 1, 0, 1}));
    // Three draws, one red and one blue call wrong: 33.33 wrong.
    auto three =
        backtestFormula("5", DrawHistory(drawsWith({false, true, false}, {false, true, false}, 5)));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->red, (RunStatistics{66.67, 1, 1, 0, 1}));
    EXPECT_EQ(three->blue, (RunStatistics{67, 1, 1, 0, 1}));
    // Two of three wrong: 66.67 wrong, red 33.33, blue 100 - 66 = 34.
    auto twoOfThree =
        backtestFormula("5", DrawHistory(drawsWith({true, true, false}, {true, true, false}, 5)));
    ASSERT_TRUE(twoOfThree);
    EXPECT_EQ(twoOfThree->red, (RunStatistics{33.33, 2, 0, 2, 0}));
    EXPECT_EQ(twoOfThree->blue, (RunStatistics{34, 2, 0, 2, 0}));
}

// The judging loops against the rule read literally, at lengths around the 64-call words
// (the last word is partly filled and its other bits stay clear).
TEST(Backtest, JudgedCallsAtEveryLengthAroundAWord) {
    std::mt19937 random(64);
    std::uniform_int_distribution<int> ball(1, 8);  // few values: many hits
    for (std::size_t m : {0UL, 1UL, 63UL, 64UL, 65UL, 127UL, 128UL, 200UL, 3492UL}) {
        SCOPED_TRACE(m);
        std::vector<std::uint8_t> calls(m);
        std::array<std::vector<std::uint8_t>, 6> reds;
        std::vector<std::uint8_t> blue(m);
        for (std::size_t i = 0; i < m; ++i) {
            calls[i] = static_cast<std::uint8_t>(ball(random));
            blue[i] = static_cast<std::uint8_t>(ball(random));
        }
        const std::uint8_t* following[6];
        for (std::size_t k = 0; k < 6; ++k) {
            reds[k].resize(m);
            for (auto& red : reds[k]) {
                red = static_cast<std::uint8_t>(ball(random) + 4);
            }
            following[k] = reds[k].data();
        }
        const std::size_t words = (m + 63) / 64;
        std::vector<std::uint64_t> redBits(words + 1, ~0ULL);
        std::vector<std::uint64_t> blueBits(words + 1, ~0ULL);
        judgeRedCalls(calls.data(), following, m, redBits.data());
        judgeBlueCalls(calls.data(), blue.data(), m, blueBits.data());
        for (std::size_t j = 0; j < words * 64; ++j) {
            bool redWrong = false;
            for (const auto& red : reds) {
                redWrong = redWrong || (j < m && calls[j] == red[j]);
            }
            const bool blueWrong = j < m && calls[j] == blue[j];
            ASSERT_EQ((redBits[j / 64] >> (j % 64)) & 1, redWrong ? 1U : 0U) << j;
            ASSERT_EQ((blueBits[j / 64] >> (j % 64)) & 1, blueWrong ? 1U : 0U) << j;
        }
        EXPECT_EQ(redBits[words], ~0ULL);  // nothing written past the words
    }
}

TEST(Backtest, ValuesFoldIntoBothCalls) {
    // 40 calls red 7 and blue 8; 0 calls red 33 and blue 16; 6.9999999999995 calls 7.
    struct Case {
        const char* formula;
        int red;
        int blue;
    };
    for (const Case& c : {Case{"40", 7, 8}, Case{"0", 33, 16}, Case{"6.9999999999995", 7, 7},
                          Case{"33.9", 33, 1}, Case{"-5", 5, 5}}) {
        SCOPED_TRACE(c.formula);
        auto redWrong =
            backtestFormula(c.formula, DrawHistory(drawsWith({true, false}, {true, false}, c.red)));
        ASSERT_TRUE(redWrong);
        EXPECT_EQ(redWrong->red.currentWrong, 1);
        auto blueWrong = backtestFormula(
            c.formula, DrawHistory(drawsWith({false, false}, {true, false}, c.blue)));
        ASSERT_TRUE(blueWrong);
        EXPECT_EQ(blueWrong->blue.currentWrong, 1);
        EXPECT_EQ(blueWrong->red.currentRight, 1);
    }
}

TEST(Backtest, RejectedFormulaOrEmptyHistoryIsAnError) {
    const DrawHistory history(testing::sampleDraws(5));
    auto bad = backtestFormula("红1/(蓝-蓝)", history);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("除数为零"), std::string::npos);
    // A reading error points at the character as typed, each "%" counting as one.
    const struct {
        const char* typed;
        const char* error;
    } positions[] = {
        {"红1%%2", "第 4 个字符处：这里缺少一个数、名称或括号"},
        {"红1%2+", "第 6 个字符处：这里缺少一个数、名称或括号"},
        {"红1+*2", "第 4 个字符处：这里缺少一个数、名称或括号"},
    };
    for (const auto& p : positions) {
        auto rejected = backtestFormula(p.typed, history);
        ASSERT_FALSE(rejected) << p.typed;
        EXPECT_EQ(rejected.error(), p.error) << p.typed;
    }
    auto empty = backtestFormula("红1", DrawHistory({}));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), "开奖记录里没有数据，无法验证公式");
}

TEST(Backtest, PercentFormulaIsRewritten) {
    auto result = backtestFormula("红1%7+蓝", DrawHistory(testing::sampleDraws(4)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->formula, "红1 mod 7+蓝");
}

TEST(Backtest, MatchesTheLiteralRulesOnTheRealHistory) {
    const DrawHistory history(testing::realHistory());
    const char* const formulas[] = {"abs(红1-红6)", "红1*4-2", "(红1+蓝)*3", "蓝*红1", "红2+5",
                                    "期号 mod 33", "iif(蓝 mod 2=0, 蓝*2+2, 蓝*5+2)", "红3/7+0.5",
                                    "sqr(红4*红5)", "7",
                                    // Far beyond any whole number type: folded exactly.
                                    "红1^30", "exp(红1*10)", "红1*1e30"};
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        auto result = backtestFormula(formula, history);
        ASSERT_TRUE(result) << result.error();
        auto program = compileFormula(formula);
        ASSERT_TRUE(program);
        auto values = evaluateFormula(**program, history, 0, history.size());
        ASSERT_TRUE(values);
        auto fromValues = backtestValues(formula, *values, history);
        ASSERT_TRUE(fromValues);
        EXPECT_EQ(fromValues->red, result->red);
        EXPECT_EQ(fromValues->blue, result->blue);
        LiteralTally red;
        LiteralTally blue;
        const std::size_t n = history.size();
        for (std::size_t j = 2; j <= n; ++j) {
            const ScalarOutcome value = evaluateAtDraw((*program)->tree(), history, j - 1);
            const std::int64_t whole = wholePartWithAllowance(std::fabs(value.value));
            // Wrong: the number called is drawn in the following draw.
            const auto reds = history.reds(j - 2);
            red.judge(static_cast<int>(j),
                      std::find(reds.begin(), reds.end(), redFold(whole)) != reds.end());
            blue.judge(static_cast<int>(j), blueFold(whole) == history.blue(j - 2));
        }
        expectRuns(result->red, red.longestWrong, red.longestRight, red.currentWrong,
                   red.currentRight);
        expectRuns(result->blue, blue.longestWrong, blue.longestRight, blue.currentWrong,
                   blue.currentRight);
        const double redWrong = std::floor(red.wrongCount * 10000.0 / n + 0.5) / 100;
        EXPECT_NEAR(result->red.accuracy, 100 - redWrong, 1e-9);
        const double blueWrong = std::floor(std::floor(blue.wrongCount * 10000.0 / n + 0.5) / 100);
        EXPECT_EQ(result->blue.accuracy, 100 - blueWrong);
    }
}

TEST(Backtest, WriteStatisticsUpdatesTheRowOfTheRewrittenText) {
    testing::TempDatabase temp(testing::sampleDraws(6));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"红1 mod 7+蓝", "蓝+1"}));
    auto result = backtestFormula("红1%7+蓝", DrawHistory(testing::sampleDraws(6)));
    ASSERT_TRUE(result);
    result->red = {81.25, 3, 9, 0, 2};
    result->blue = {94, 1, 20, 1, 0};
    ASSERT_TRUE(writeStatistics(temp.db(), *result));
    EXPECT_EQ(temp.db().lastChanges(), 1);
    RecordSet row(temp.db());
    ASSERT_TRUE(row.open("SELECT * FROM gs WHERE 公式 = ?", {std::string("红1 mod 7+蓝")}));
    double accuracy = 0;
    int value = 0;
    ASSERT_TRUE(row.readReal("准确率", accuracy));
    EXPECT_EQ(accuracy, 81.25);
    ASSERT_TRUE(row.readInteger("最高连对", value));
    EXPECT_EQ(value, 9);
    ASSERT_TRUE(row.readInteger("当前连对", value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(row.readReal("zql", accuracy));
    EXPECT_EQ(accuracy, 94);
    ASSERT_TRUE(row.readInteger("zgld", value));
    EXPECT_EQ(value, 20);
    ASSERT_TRUE(row.readInteger("dqlc", value));
    EXPECT_EQ(value, 1);
    // The other row is untouched; a text that is not stored updates nothing.
    ASSERT_TRUE(row.open("SELECT 准确率 FROM gs WHERE 公式 = ?", {std::string("蓝+1")}));
    ASSERT_TRUE(row.readReal("准确率", accuracy));
    EXPECT_EQ(accuracy, 0);
    result->formula = "红1'; drop table gs; --";
    EXPECT_TRUE(writeStatistics(temp.db(), *result));
    EXPECT_EQ(temp.db().lastChanges(), 0);
}

}  // namespace
}  // namespace strikeout
