// The golden formula cases of formula_cases.txt, each worked out by the per-draw reference and
// by the column evaluator, which must agree.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"

namespace strikeout {
namespace {

struct FormulaCase {
    int line = 0;
    std::string formula;
    bool expectError = false;
    std::string expected;  // the value, or a part of the message
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<FormulaCase> readCases() {
    std::ifstream in(STRIKEOUT_FORMULA_CASES);
    std::vector<FormulaCase> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto mark = line.find("# expect");
        if (line.empty() || line[0] == '#' || mark == std::string::npos) {
            continue;
        }
        FormulaCase c;
        c.line = number;
        c.formula = trimmed(line.substr(0, mark));
        const std::string rest = line.substr(mark + 2);
        c.expectError = rest.rfind("expect error:", 0) == 0;
        c.expected = trimmed(rest.substr(rest.find(':') + 1));
        cases.push_back(c);
    }
    return cases;
}

DrawHistory caseDraw() {
    Draw draw;
    draw.issue = "2024001";
    draw.reds = {3, 8, 15, 21, 27, 33};
    draw.blue = 12;
    return DrawHistory({draw});
}

TEST(FormulaCases, EachCaseGivesItsValueOrError) {
    const auto cases = readCases();
    ASSERT_GT(cases.size(), 100U);
    const DrawHistory history = caseDraw();
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.formula);
        auto program = compileFormula(c.formula);
        if (!program) {
            EXPECT_TRUE(c.expectError) << program.error();
            EXPECT_NE(program.error().find(c.expected), std::string::npos) << program.error();
            continue;
        }
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, 0);
        auto values = evaluateFormula(**program, history, 0, 1);
        if (c.expectError) {
            ASSERT_NE(reference.error, nullptr) << "value " << reference.value;
            EXPECT_NE(std::string(reference.error).find(c.expected), std::string::npos)
                << reference.error;
            ASSERT_FALSE(values);
            EXPECT_EQ(values.error(), std::string("期号 2024001：") + reference.error);
            continue;
        }
        ASSERT_EQ(reference.error, nullptr) << reference.error;
        const double expected = std::stod(c.expected);
        EXPECT_NEAR(reference.value, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
        ASSERT_TRUE(values) << values.error();
        EXPECT_EQ((*values)[0], std::fabs(reference.value));
    }
}

TEST(FormulaCases, ModRewriteReplacesEveryPercentFromTheLeft) {
    EXPECT_EQ(modRewrite("红1%7+蓝"), "红1 mod 7+蓝");
    EXPECT_EQ(modRewrite("红1%%2"), "红1 mod  mod 2");
    EXPECT_EQ(modRewrite("abs(红1-红6)"), "abs(红1-红6)");
    EXPECT_FALSE(compileFormula(modRewrite("红1%%2")));
    auto program = compileFormula(modRewrite("红1%7+蓝"));
    ASSERT_TRUE(program);
    auto values = evaluateFormula(**program, caseDraw(), 0, 1);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], 15);
}

TEST(FormulaCases, DeepOrHugeFormulasAreRefusedNotACrash) {
    const std::string deep = std::string(600, '(') + "1" + std::string(600, ')');
    auto program = compileFormula(deep);
    ASSERT_FALSE(program);
    EXPECT_NE(program.error().find("套得太深"), std::string::npos);
    EXPECT_FALSE(compileFormula(std::string(100000, '-') + "1"));
    EXPECT_TRUE(compileFormula(std::string(40, '(') + "红1" + std::string(40, ')')));
    std::string wide = "红1";
    for (int i = 0; i < 2000; ++i) {
        wide += "+红2*" + std::to_string(i);
    }
    auto tooWide = compileFormula(wide);
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.error(), "公式太长，无法计算");
    std::string longButFine = "红1";
    for (int i = 0; i < 900; ++i) {
        longButFine += "+红2*" + std::to_string(i);
    }
    EXPECT_TRUE(compileFormula(longButFine));
}

}  // namespace
}  // namespace strikeout
