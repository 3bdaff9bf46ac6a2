// Kills of a whole class of numbers: 路k names every number n with n mod k = the value's mod k,
// 段w the run of w consecutive numbers the value folds to. Calls worked out by hand on real draws
// of both games; the chance of a call against a count over every outcome of the draw; the
// back-test against a slow count over the calls; a list file's kind word.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analysis/chance_model.h"
#include "core/backtest/backtest.h"
#include "core/calls/call_rule.h"
#include "core/common/formula_with_kind.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/draws/source_fixtures.h"
#include "tests/support/plain_runs.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// The newest draws of a game's bundled history, newest first.
DrawHistory newestDraws(const Game& game, std::size_t count) {
    std::vector<Draw> all =
        &game == &kDaletou ? testing::realDaletouHistory() : testing::realHistory();
    all.resize(count);
    return DrawHistory(all, game);
}

TEST(ClassKinds, CallsWorkedByHandOnRealDrawsOfBothGames) {
    const DrawHistory ssq = newestDraws(kShuangseqiu, 12);  // 2026085 .. 2026096
    const DrawHistory dlt = newestDraws(kDaletou, 9);       // 26085 .. 26093
    const struct {
        const DrawHistory& history;
        const char* formula;
        CallRule rule;
        const char* from;  // the draw the call is made from; judged against the next one
        int call;
        const char* shown;
        std::vector<int> balls;
        bool broad;
        bool wrong;
    } cases[] = {
        // From 2026095 (4 6 …): 10, 10 mod 11 = 10: 10 21 32; 2026096 drew 1 4 16 22 26 31.
        {ssq,
         "红1+红2",
         CallRule::red(FormulaKind::residue(11)),
         "2026095",
         10,
         "路11余10",
         {10, 21, 32},
         false,
         false},
        // The same value as 路3: 10 mod 3 = 1, eleven reds; 2026096 drew 1: wrong.
        {ssq,
         "红1+红2",
         CallRule::red(FormulaKind::residue(3)),
         "2026095",
         1,
         "路3余1",
         {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31},
         false,
         true},
        // 路4 of 33: remainder 1 holds nine reds (1 .. 33), the others eight. From 2026094
        // (6 13 …) 19 mod 4 = 3; 2026095 drew 4 6 14 21 22 33: none of 3 7 … 31: right.
        {ssq,
         "红1+红2",
         CallRule::red(FormulaKind::residue(4)),
         "2026094",
         3,
         "路4余3",
         {3, 7, 11, 15, 19, 23, 27, 31},
         false,
         false},
        // 全杀单 as 路2 of the blue: from 2026094 (blue 1) every odd blue; 2026095 drew 16.
        {ssq,
         "蓝",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::residue(2)),
         "2026094",
         1,
         "路2余1",
         {1, 3, 5, 7, 9, 11, 13, 15},
         false,
         false},
        // 全杀双 from 2026095 (blue 16); 2026096 drew blue 4: wrong.
        {ssq,
         "蓝",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::residue(2)),
         "2026095",
         0,
         "路2余0",
         {2, 4, 6, 8, 10, 12, 14, 16},
         false,
         true},
        // Zones of 7 of the reds: 1-7, 8-14, 15-21, 22-28 and the shorter 29-33. From 2026093
        // (红1 5): zone 5; 2026094 drew 6 13 15 17 24 25: right.
        {ssq,
         "红1",
         CallRule::red(FormulaKind::block(7)),
         "2026093",
         5,
         "段29-33",
         {29, 30, 31, 32, 33},
         false,
         false},
        // From 2026092 (红1 9): 9 folded into 1..5 is 4, 22-28, a full zone; 2026093 drew 24.
        {ssq,
         "红1",
         CallRule::red(FormulaKind::block(7)),
         "2026092",
         4,
         "段22-28",
         {22, 23, 24, 25, 26, 27, 28},
         true,
         true},
        // 三区 of 11: from 2026095, 10 folded into 1..3 is 1; 2026096 drew 1 and 4: wrong.
        {ssq,
         "红1+红2",
         CallRule::red(FormulaKind::block(11)),
         "2026095",
         1,
         "段1-11",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         false,
         true},
        // Blue groups of 4: from 2026095 (blue 16), 16 folded into 1..4 is 4: 13-16; 2026096
        // drew blue 4: right. From 2026088 (blue 5): 1-4; 2026089 drew blue 3: wrong.
        {ssq,
         "蓝",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::block(4)),
         "2026095",
         4,
         "段13-16",
         {13, 14, 15, 16},
         false,
         false},
        {ssq,
         "蓝",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::block(4)),
         "2026088",
         1,
         "段1-4",
         {1, 2, 3, 4},
         false,
         true},
        // 大乐透 "前5-前1 路5": from 26090 (9 … 24) 15, remainder 0: 5 10 … 35; 26091 drew
        // 3 4 7 12 32: right. From 26092 (12 … 33) 21, remainder 1; 26093 drew 26: wrong.
        {dlt,
         "前5-前1",
         CallRule::red(FormulaKind::residue(5)).of(kDaletou),
         "26090",
         0,
         "路5余0",
         {5, 10, 15, 20, 25, 30, 35},
         false,
         false},
        {dlt,
         "前5-前1",
         CallRule::red(FormulaKind::residue(5)).of(kDaletou),
         "26092",
         1,
         "路5余1",
         {1, 6, 11, 16, 21, 26, 31},
         false,
         true},
        // "iif(后1<=4 and 后2<=4, 1, 无) 段4" of the back: from 26091 (back 1 2) group 1,
        // 1-4; 26092 drew 7 and 9: right.
        {dlt,
         "iif(后1<=4 and 后2<=4, 1, 无)",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::block(4)).of(kDaletou),
         "26091",
         1,
         "段1-4",
         {1, 2, 3, 4},
         false,
         false},
        // The back 路3 from 26092 (back 7 9): 16, remainder 1: 1 4 7 10; 26093 drew 3 and 10.
        {dlt,
         "后1+后2",
         CallRule::blue(BlueMode::SingleNumber, FormulaKind::residue(3)).of(kDaletou),
         "26092",
         1,
         "路3余1",
         {1, 4, 7, 10},
         false,
         true},
        // "杀第N区" of the front in zones of 7: from 26091 (后1 1) zone 1, 1-7; 26092 drew
        // 12 16 19 29 33: right.
        {dlt,
         "后1",
         CallRule::red(FormulaKind::block(7)).of(kDaletou),
         "26091",
         1,
         "段1-7",
         {1, 2, 3, 4, 5, 6, 7},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + std::string(kindName(c.rule.kind)) + " from " +
                     c.from);
        const std::size_t from = *c.history.indexOf(c.from);
        const auto program = compileFormula(c.formula);
        ASSERT_TRUE(program);
        const auto value = evaluateFormula(**program, c.history, from, 1);
        ASSERT_TRUE(value);
        const int call = callOf(c.rule, std::fabs((*value)[0]));
        EXPECT_EQ(call, c.call);
        EXPECT_EQ(keyText(c.rule, callKey(c.rule, call)), c.shown);
        EXPECT_EQ(ballsOfCall(c.rule, call), c.balls);
        EXPECT_EQ(isBroadCall(c.rule, call), c.broad);
        EXPECT_EQ(callIsWrong(c.rule, call, c.history, from), c.wrong);
    }
}

// Every set of `drawn` of the numbers 1..top, as bits.
std::vector<std::uint64_t> everyDraw(int top, int drawn) {
    std::vector<std::uint64_t> draws;
    std::vector<int> at(static_cast<std::size_t>(drawn));
    for (int k = 0; k < drawn; ++k) {
        at[static_cast<std::size_t>(k)] = k + 1;
    }
    while (true) {
        std::uint64_t bits = 0;
        for (const int n : at) {
            bits |= std::uint64_t{1} << n;
        }
        draws.push_back(bits);
        int k = drawn - 1;
        while (k >= 0 && at[static_cast<std::size_t>(k)] == top - (drawn - 1 - k)) {
            --k;
        }
        if (k < 0) {
            return draws;
        }
        ++at[static_cast<std::size_t>(k)];
        for (int j = k + 1; j < drawn; ++j) {
            at[static_cast<std::size_t>(j)] = at[static_cast<std::size_t>(j - 1)] + 1;
        }
    }
}

TEST(ClassKinds, TheChanceOfACallIsTheShareOfEveryPossibleDrawThatMissesTheClass) {
    for (const Game* game : kGames) {
        for (const Ball ball : {Ball::Red, Ball::Blue}) {
            const CallRule side = CallRule{ball, BlueMode::SingleNumber, FormulaKind::Number, game};
            // Every draw of the side: C(33, 6), C(16, 1); C(35, 5), C(12, 2).
            const std::vector<std::uint64_t> draws = everyDraw(side.top(), side.drawn());
            for (int width = kLeastClassWidth; width <= kMostClassWidth; ++width) {
                for (const FormulaKind kind :
                     {FormulaKind::residue(width), FormulaKind::block(width)}) {
                    const CallRule rule = side.withKind(kind);
                    SCOPED_TRACE(std::string(game->name) +
                                 (ball == Ball::Red ? " red " : " blue ") +
                                 std::string(kindName(kind)));
                    double sum = 0;
                    int classes = 0;
                    for (int key = firstClassKey(rule);
                         key < firstClassKey(rule) + classCount(rule); ++key) {
                        std::uint64_t killed = 0;
                        for (const int n : ballsOfCall(rule, key)) {
                            killed |= std::uint64_t{1} << n;
                        }
                        ASSERT_NE(killed, 0U) << key;  // every class holds a number
                        const auto missed =
                            std::count_if(draws.begin(), draws.end(),
                                          [killed](std::uint64_t d) { return (d & killed) == 0; });
                        const double share =
                            static_cast<double>(missed) / static_cast<double>(draws.size());
                        EXPECT_DOUBLE_EQ(chanceOfCall(rule, key), share) << key;
                        sum += share;
                        ++classes;
                    }
                    EXPECT_NEAR(meanChance(rule, CallCounts{}), sum / classes, 1e-15);
                }
            }
        }
    }
}

// The back-test the slow way: each draw's value by the per-draw interpreter, its class call, and
// whether any drawn number of the side after it lies in the class; the broad calls those of a
// class with more numbers than the smallest.
void expectSlowCount(const std::string& formula, FormulaKind kind, const DrawHistory& history) {
    SCOPED_TRACE(formula + " " + std::string(kindName(kind)));
    const auto result = backtestFormula(formula, history, {}, kind);
    ASSERT_TRUE(result) << result.error();
    const auto program = compileFormula(formula);
    ASSERT_TRUE(program);
    for (const Ball ball : {Ball::Red, Ball::Blue}) {
        const CallRule rule = CallRule{ball, BlueMode::SingleNumber, kind, &history.game()};
        CallCounts counts;
        std::vector<bool> wrongOldestFirst;
        for (std::size_t j = history.size(); j-- > 1;) {
            const ScalarOutcome outcome = evaluateAtDraw((*program)->tree(), history, j);
            if (outcome.error != nullptr) {
                continue;  // before the history, or no call
            }
            const int call = callOf(rule, std::fabs(outcome.value));
            const std::vector<int> balls = ballsOfCall(rule, call);
            std::vector<int> drawn;
            if (ball == Ball::Red) {
                const auto reds = history.reds(j - 1);
                drawn.assign(reds.begin(), reds.begin() + history.game().redsDrawn);
            } else {
                drawn.push_back(history.blue(j - 1));
                if (history.game().bluesDrawn > 1) {
                    drawn.push_back(history.ballBytes(kFirstBackBall + 1)[j - 1]);
                }
            }
            const bool wrong = std::any_of(drawn.begin(), drawn.end(), [&](int n) {
                return std::find(balls.begin(), balls.end(), n) != balls.end();
            });
            const int size = static_cast<int>(balls.size());
            counts.add(wrong, size > smallestClass(rule));
            wrongOldestFirst.push_back(wrong);
        }
        const RunStatistics runs = testing::plainRuns(wrongOldestFirst);
        const CallCounts& got = ball == Ball::Red ? result->redCalls : result->blueCalls;
        const RunStatistics& stats = ball == Ball::Red ? result->red : result->blue;
        EXPECT_EQ(got, counts);
        EXPECT_EQ(stats.longestRight, runs.longestRight);
        EXPECT_EQ(stats.longestWrong, runs.longestWrong);
        EXPECT_EQ(stats.currentRight, runs.currentRight);
        EXPECT_EQ(stats.currentWrong, runs.currentWrong);
    }
}

TEST(ClassKinds, TheBacktestIsTheSlowCountOverEveryCallOfBothGames) {
    const DrawHistory ssq(testing::realHistory());
    const DrawHistory dlt(testing::realDaletouHistory(), kDaletou);
    for (const FormulaKind kind :
         {FormulaKind::residue(2), FormulaKind::residue(4), FormulaKind::residue(11),
          FormulaKind::block(4), FormulaKind::block(7), FormulaKind::block(11)}) {
        expectSlowCount("红1+红2*3", kind, ssq);
        expectSlowCount("iif(红1<=4, 无, 蓝[1]+红6)", kind, ssq);
        expectSlowCount("前5-前1", kind, dlt);
        expectSlowCount("iif(后1<=4 and 后2<=4, 1, 无)", kind, dlt);
    }
}

TEST(ClassKinds, AFormulaFileWritesTheKindWithItsWidthAfterTheFormula) {
    const struct {
        const char* text;
        const char* formula;
        FormulaKind kind;
    } cases[] = {
        {"前5-前1 路5", "前5-前1", FormulaKind::residue(5)},
        {"iif(后1<=4 and 后2<=4, 1, 无) 段4", "iif(后1<=4 and 后2<=4, 1, 无)",
         FormulaKind::block(4)},
        {"红1+红2\t路11", "红1+红2", FormulaKind::residue(11)},
        {"蓝 路2", "蓝", FormulaKind::residue(2)},
        {"红1+红2 杀尾", "红1+红2", FormulaKind::Tail},
        // No kind: a width outside 2..11, no width, a kind with no formula before it.
        {"红1+红2 路12", "红1+红2 路12", FormulaKind::Number},
        {"红1+红2 路1", "红1+红2 路1", FormulaKind::Number},
        {"红1+红2 段", "红1+红2 段", FormulaKind::Number},
        {"红1+红2段4", "红1+红2段4", FormulaKind::Number},
        {"路5", "路5", FormulaKind::Number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FormulaWithKind read = splitKindName(c.text);
        EXPECT_EQ(read.formula, c.formula);
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind != FormulaKind::Number) {
            EXPECT_EQ(splitKindName(withKindName(read.formula, read.kind)), read);
        }
    }
    for (const FormulaKind kind : kChoosableKinds) {
        EXPECT_EQ(kindOfWord(kindWord(kind)), kind);
        EXPECT_EQ(kindOfName(kindName(kind)), kind);
        EXPECT_EQ(FormulaKind::ofCode(kind.code()), kind);
    }
    EXPECT_EQ(kindWord(FormulaKind::residue(5)), "residue:5");
    EXPECT_EQ(kindWord(FormulaKind::block(11)), "block:11");
    EXPECT_FALSE(kindOfWord("residue:1"));
    EXPECT_FALSE(kindOfWord("block:12"));
    EXPECT_FALSE(kindOfWord("residue:"));
    EXPECT_FALSE(kindOfWord("residue:3x"));
}

TEST(ClassKinds, TheCommandLineTakesResidueAndBlockKinds) {
    testing::TempDatabase temp(testing::realHistory());
    const std::string db = temp.path();
    const auto residue = testing::runCommand(
        {STRIKEOUT_CLI, "--db", db, "backtest", "--json", "--kind", "residue:3", "红1+红2"});
    EXPECT_EQ(residue.exitCode, 0) << residue.err;
    EXPECT_NE(residue.out.find("\"kind\": \"residue:3\""), std::string::npos) << residue.out;
    const auto block = testing::runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue",
                                            "2026096", "--kind", "block:11", "红1+红2"});
    EXPECT_EQ(block.exitCode, 0) << block.err;
    EXPECT_EQ(block.out, "段12-22,\n");  // 1 + 4 = 5, folded into 1..3: 2
    for (const char* bad : {"residue:1", "block:12", "residue", "路3"}) {
        const auto refused =
            testing::runCommand({STRIKEOUT_CLI, "--db", db, "backtest", "--kind", bad, "红1+红2"});
        EXPECT_EQ(refused.exitCode, 2) << bad;
    }
    // A blue class mode has no classes of numbers.
    const auto mode =
        testing::runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--page", "blue", "--mode",
                             "单双", "--issue", "2026096", "--kind", "residue:3", "红1+红2"});
    EXPECT_NE(mode.exitCode, 0);
}

}  // namespace
}  // namespace strikeout
