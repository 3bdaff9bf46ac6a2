// A formula's text: the "%" shorthand, and formulas too deep or too long to compute.

#include <string>

#include <gtest/gtest.h>

#include "core/formula/formula.h"

namespace strikeout {
namespace {

DrawHistory caseDraw() {
    Draw draw;
    draw.issue = "2024001";
    draw.reds = {3, 8, 15, 21, 27, 33};
    draw.blue = 12;
    return DrawHistory({draw});
}

TEST(FormulaText, ModRewriteReplacesEveryPercentFromTheLeft) {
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

TEST(FormulaText, DeepOrHugeFormulasAreRefusedNotACrash) {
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
