// The column evaluator against the per-draw reference on many random formulas over the real
// history: the same value on every draw, and a failure exactly where the reference fails.

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/compiler.h"
#include "core/formula/formula.h"
#include "core/formula/parser.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/formula/random_formula.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// Compares the column evaluator with the reference on draws [first, first + count).
void expectSameAsReference(const std::string& formula, const DrawHistory& history,
                           std::size_t first, std::size_t count) {
    SCOPED_TRACE(formula + " from " + std::to_string(first) + " for " + std::to_string(count));
    auto program = compileFormula(formula);
    ASSERT_TRUE(program) << program.error();
    auto values = evaluateFormula(**program, history, first, count);
    // The search's way, into a buffer and without the reason: the same values and failures.
    std::vector<double> into(count);
    EXPECT_EQ((*program)->runInto(history, first, count, into.data()), values.ok());
    if (values) {
        EXPECT_EQ(into, *values);
    }
    for (std::size_t i = first; i < first + count; ++i) {
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, i);
        if (reference.error != nullptr) {
            ASSERT_FALSE(values) << "draw " << i << " should fail: " << reference.error;
            EXPECT_EQ(values.error(), "期号 " + history.issue(i) + "：" + reference.error);
            return;
        }
        if (values) {
            ASSERT_EQ((*values)[i - first], std::fabs(reference.value)) << "draw " << i;
        }
    }
    EXPECT_TRUE(values) << values.error() << " where the reference fails nowhere";
}

TEST(ColumnEvaluator, AgreesWithTheReferenceOnRandomFormulas) {
    const DrawHistory history(testing::realHistory());
    ASSERT_EQ(history.size(), 3493U);
    testing::RandomFormula random(20260813);
    std::mt19937 windows(7);
    int failing = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string formula = random.make(1 + i % 5);
        auto program = compileFormula(formula);
        ASSERT_TRUE(program) << formula << ": " << program.error();
        failing += evaluateFormula(**program, history, 0, history.size()) ? 0 : 1;
        expectSameAsReference(formula, history, 0, history.size());
        const std::size_t first = testing::below(windows, 3481);
        expectSameAsReference(formula, history, first, 1 + (first % 12));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Both sides of the comparison were exercised.
    EXPECT_GT(failing, 100);
    EXPECT_LT(failing, 2500);
}

// The program built while the parser reads against the one compiled from the syntax tree: the
// same draws with a value, and bit for bit the same values (or the same failure).
TEST(ColumnEvaluator, TheProgramBuiltWhileReadingEqualsTheTreeCompilersProgram) {
    std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    draws[40].drawnOrder.reset();
    const DrawHistory history(draws);
    int compared = 0;
    for (bool newNames : {false, true}) {
        testing::RandomFormula random(newNames ? 77U : 78U, newNames);
        for (int i = 0; i < 1500; ++i) {
            const std::string formula = random.make(1 + i % 5);
            SCOPED_TRACE(formula);
            auto read = compileFormula(formula);
            auto tree = parseFormula(formula);
            ASSERT_TRUE(read && tree) << formula;
            const ProgramPtr compiled = compileTree(std::move(tree.value()));
            const std::size_t usable = drawsWithValue(**read, history);
            ASSERT_EQ(usable, drawsWithValue(*compiled, history));
            auto left = evaluateFormula(**read, history, 0, usable);
            auto right = evaluateFormula(*compiled, history, 0, usable);
            ASSERT_EQ(left.ok(), right.ok());
            if (!left) {
                EXPECT_EQ(left.error(), right.error());
                continue;
            }
            ++compared;
            for (std::size_t k = 0; k < usable; ++k) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>((*left)[k]),
                          std::bit_cast<std::uint64_t>((*right)[k]))
                    << "draw " << k;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST(ColumnEvaluator, FailureIsReportedAtTheNewestFailingDrawOfTheWindow) {
    const DrawHistory history(testing::realHistory());
    // Fails exactly on draws whose first red is 1.
    auto program = compileFormula("1/(红1-1)");
    ASSERT_TRUE(program);
    std::size_t firstFailing = 0;
    while (history.reds(firstFailing)[0] != 1) {
        ++firstFailing;
    }
    auto values = evaluateFormula(**program, history, 0, history.size());
    ASSERT_FALSE(values);
    EXPECT_EQ(values.error(), "期号 " + history.issue(firstFailing) + "：除数为零");
    // A window of draws that all pass is fine.
    std::size_t start = 0;
    while (history.reds(start)[0] == 1 || history.reds(start + 1)[0] == 1) {
        ++start;
    }
    EXPECT_TRUE(evaluateFormula(**program, history, start, 2));
}

TEST(ColumnEvaluator, WindowsAcrossBlocksAndAtTheEnds) {
    const DrawHistory history(testing::realHistory());
    const std::string formula =
        "iif(红1 mod 3 = 0, 红2*蓝 - 期号 \\ 7, (红6 + 0.5) mod 5) + sqr(蓝)";
    for (std::size_t first : {0UL, 1UL, 511UL, 512UL, 1000UL, 3000UL}) {
        for (std::size_t count : {1UL, 8UL, 513UL}) {
            if (first + count <= history.size()) {
                expectSameAsReference(formula, history, first, count);
            }
        }
    }
    expectSameAsReference(formula, history, 0, history.size());
    expectSameAsReference(formula, history, history.size() - 1, 1);
    auto program = compileFormula(formula);
    ASSERT_TRUE(program);
    EXPECT_TRUE(evaluateFormula(**program, history, history.size(), 0));
    EXPECT_FALSE(evaluateFormula(**program, history, history.size() - 2, 3));
    EXPECT_FALSE(evaluateFormula(**program, history, history.size() + 1, 0));
    double value = 0;
    EXPECT_FALSE((*program)->runInto(history, history.size() + 1, 0, &value));
    EXPECT_FALSE((*program)->runInto(history, history.size() - 1, 2, &value));
}

// The same comparison over the draws that have a value, with the message the player sees.
void expectAgreement(const std::string& formula, const DrawHistory& history, std::size_t first,
                     std::size_t count) {
    SCOPED_TRACE(formula + " from " + std::to_string(first) + " for " + std::to_string(count));
    auto program = compileFormula(formula);
    ASSERT_TRUE(program) << program.error();
    const std::size_t usable = drawsWithValue(**program, history);
    if (first >= usable) {
        EXPECT_FALSE(evaluateFormula(**program, history, first, 1));
        return;
    }
    count = std::min(count, usable - first);
    auto values = evaluateFormula(**program, history, first, count);
    const std::vector<std::uint8_t> noCall = noCallDraws(**program, history, first, count);
    for (std::size_t i = first; i < first + count; ++i) {
        if (!noCall.empty() && noCall[i - first] != 0) {
            // It reads the drawn order of a draw that lacks it: no call, and no failure.
            EXPECT_TRUE((*program)->drawLackingOrder(history, i)) << "draw " << i;
            continue;
        }
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, i);
        if (reference.error != nullptr) {
            ASSERT_FALSE(values) << "draw " << i << " should fail: " << reference.error;
            EXPECT_EQ(values.error(), failureMessageAt((*program)->tree(), history, i));
            return;
        }
        if (values) {
            ASSERT_EQ((*values)[i - first], std::fabs(reference.value)) << "draw " << i;
        }
    }
    EXPECT_TRUE(values) << values.error() << " where the reference fails nowhere";
}

TEST(ColumnEvaluator, AgreesWithTheReferenceOnRandomFormulasWithTheNewNames) {
    std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    // Two draws as a source that gives only sorted reds would store them.
    draws[40].drawnOrder.reset();
    draws[2500].drawnOrder.reset();
    const DrawHistory history(draws);
    testing::RandomFormula random(20261213, true);
    std::mt19937 windows(11);
    int failing = 0;
    int missingOrder = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string formula = random.make(1 + i % 4);
        auto program = compileFormula(formula);
        ASSERT_TRUE(program) << formula << ": " << program.error();
        const std::size_t usable = drawsWithValue(**program, history);
        auto whole = evaluateFormula(**program, history, 0, usable);
        failing += whole ? 0 : 1;
        missingOrder += noCallDraws(**program, history, 0, usable).empty() ? 0 : 1;
        expectAgreement(formula, history, 0, history.size());
        const std::size_t first = testing::below(windows, 3493);
        expectAgreement(formula, history, first, 1 + (first % 600));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Failures other than a missing drawn order (which makes no call) on both sides.
    EXPECT_GT(failing, 40);
    EXPECT_LT(failing, 1800);
    EXPECT_GT(missingOrder, 20);
}

TEST(ColumnEvaluator, ADrawWithoutDrawnOrderMakesNoCallWhereTheFormulaReadsIt) {
    std::vector<Draw> draws = testing::sampleDraws(6, 2020001);  // 2020006 .. 2020001
    for (Draw& draw : draws) {
        draw.drawnOrder = draw.reds;
    }
    draws[2].drawnOrder.reset();  // 2020004
    const DrawHistory history(draws);
    const struct {
        const char* formula;
        std::vector<std::uint8_t> noCall;  // over the six draws; empty: every draw calls
    } cases[] = {
        {"出1", {0, 0, 1, 0, 0, 0}},
        {"红1+出1[2]", {1, 0, 0, 0}},  // on draw i it reads 出1 of draw i + 2
        {"出2 + 出6[1]", {0, 1, 1, 0, 0}},
        {"红1+蓝[1]", {}},
        // A formula that names 出 reads it, whichever branch of an iif a draw takes.
        {"iif(期号 = 2020004, 红1, 出1)", {0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto program = compileFormula(c.formula);
        ASSERT_TRUE(program) << program.error();
        const std::size_t usable = drawsWithValue(**program, history);
        auto values = evaluateFormula(**program, history, 0, usable);
        ASSERT_TRUE(values) << values.error();
        EXPECT_EQ(noCallDraws(**program, history, 0, usable), c.noCall);
        for (std::size_t i = 0; i < usable; ++i) {
            const bool calls = c.noCall.empty() || c.noCall[i] == 0;
            EXPECT_EQ(noCallReason(**program, history, i).empty(), calls) << "draw " << i;
            if (!calls) {
                EXPECT_EQ((*values)[i], 0) << "draw " << i;
            }
        }
    }
    auto lagged = compileFormula("红1+出1[2]");
    ASSERT_TRUE(lagged);
    EXPECT_EQ(noCallReason(**lagged, history, 0),
              "期号 2020004 没有出球顺序，公式在这一期不给出号码")
        << "names the draw that lacks it";
    EXPECT_EQ(noCallDraws(**lagged, history, 1, 3), std::vector<std::uint8_t>{})
        << "draws 2020005..2020003 read 2020003..2020001";

    // A date the draw lacks still fails the formula.
    draws[4].date = "";  // 2020002
    const DrawHistory undated(draws);
    auto program = compileFormula("日+月");
    ASSERT_TRUE(program);
    auto dates = evaluateFormula(**program, undated, 0, 6);
    ASSERT_FALSE(dates);
    EXPECT_EQ(dates.error(), "期号 2020002 没有开奖日期");
}

TEST(ColumnEvaluator, EarlierDrawsAreAShiftedViewAndTheOldestHaveNoValue) {
    const auto draws = testing::sampleDraws(8, 2020001);
    const DrawHistory history(draws);
    auto program = compileFormula("蓝[3]*100+蓝[1]+蓝[0]*0");
    ASSERT_TRUE(program);
    EXPECT_EQ((*program)->lag(), 3);
    EXPECT_EQ(drawsWithValue(**program, history), 5U);
    auto values = evaluateFormula(**program, history, 0, 5);
    ASSERT_TRUE(values) << values.error();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ((*values)[i], draws[i + 3].blue * 100 + draws[i + 1].blue) << i;
    }
    EXPECT_FALSE(evaluateFormula(**program, history, 4, 2)) << "draw 5 has no value";
    EXPECT_FALSE(evaluateFormula(**program, history, 5, 1));
    auto deepest = compileFormula("蓝[99]");
    ASSERT_TRUE(deepest);
    EXPECT_EQ(drawsWithValue(**deepest, history), 0U);
    EXPECT_TRUE(evaluateFormula(**deepest, history, 0, 0));
}

}  // namespace
}  // namespace strikeout
