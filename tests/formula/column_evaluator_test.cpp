// The column evaluator against the per-draw reference on many random formulas over the real
// history: the same value on every draw, and a failure exactly where the reference fails.

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

class RandomFormula {
public:
    explicit RandomFormula(unsigned seed) : random_(seed) {}

    std::string make(int depth) {
        if (depth == 0 || pick(4) == 0) {
            return leaf();
        }
        static const char* const kBinary[] = {"+",  "-", "*", "/",  "\\", " mod ", "^",   "=",
                                              "<>", "<", ">", "<=", ">=", " and ", " or "};
        static const char* const kUnary[] = {"abs", "int", "fix", "sgn", "sqr", "exp",
                                             "log", "sin", "cos", "tan", "atn", "round"};
        switch (pick(6)) {
            case 0:
                return "-" + make(depth - 1);
            case 1:
                return std::string(kUnary[pick(12)]) + "(" + make(depth - 1) + ")";
            case 2:
                return "iif(" + make(depth - 1) + ", " + make(depth - 1) + ", " + make(depth - 1) +
                       ")";
            case 3:
                return "(not (" + make(depth - 1) + "))";
            default: {
                const char* op = kBinary[pick(15)];
                std::string right = make(depth - 1);
                if (std::string(op) == "^") {
                    right = std::to_string(pick(4));  // keep powers from overflowing every draw
                }
                return "(" + make(depth - 1) + op + right + ")";
            }
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string leaf() {
        static const char* const kNames[] = {"红1", "红2", "红3", "红4",
                                             "红5", "红6", "蓝",  "期号"};
        static const char* const kNumbers[] = {"0",  "1",   "2",   "3",   "7",    "16",
                                               "33", "0.5", "2.5", "1E3", "0.001"};
        return pick(3) == 0 ? kNumbers[pick(11)] : kNames[pick(8)];
    }

    std::mt19937 random_;
};

// Compares the column evaluator with the reference on draws [first, first + count).
void expectSameAsReference(const std::string& formula, const DrawHistory& history,
                           std::size_t first, std::size_t count) {
    SCOPED_TRACE(formula + " from " + std::to_string(first) + " for " + std::to_string(count));
    auto program = compileFormula(formula);
    ASSERT_TRUE(program) << program.error();
    auto values = evaluateFormula(**program, history, first, count);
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
    RandomFormula random(20260813);
    std::mt19937 windows(7);
    int failing = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string formula = random.make(1 + i % 5);
        auto program = compileFormula(formula);
        ASSERT_TRUE(program) << formula << ": " << program.error();
        failing += evaluateFormula(**program, history, 0, history.size()) ? 0 : 1;
        expectSameAsReference(formula, history, 0, history.size());
        const std::size_t first = std::uniform_int_distribution<std::size_t>(0, 3480)(windows);
        expectSameAsReference(formula, history, first, 1 + (first % 12));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Both sides of the comparison were exercised.
    EXPECT_GT(failing, 100);
    EXPECT_LT(failing, 2500);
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
}

}  // namespace
}  // namespace strikeout
