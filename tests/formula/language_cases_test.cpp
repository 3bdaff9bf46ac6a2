// The golden cases of language_cases.txt on draws of the real history, each worked out by the
// per-draw reference and by the column evaluator, which must agree.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

// One case line of language_cases.txt: the issue of its draw, a formula, and what it must give.
struct LanguageCase {
    int line = 0;
    std::string issue;
    std::string formula;
    bool expectError = false;
    std::string expected;  // the value, or a part of the message
};

// Trims spaces only, not tabs. A line of nothing but spaces gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<LanguageCase> readCases() {
    std::ifstream in(STRIKEOUT_LANGUAGE_CASES);
    std::vector<LanguageCase> cases;
    std::string line;
    // Line numbers count from 1 and include skipped lines, so a trace names the line as it stands
    // in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto mark = line.find("# expect");
        // Blank lines, whole-line comments and lines without "# expect" are skipped.
        if (line.empty() || line[0] == '#' || mark == std::string::npos) {
            continue;
        }
        LanguageCase c;
        c.line = number;
        const std::string head = trimmed(line.substr(0, mark));
        // The head is split at its first space: the issue comes before it, the formula after it.
        const auto space = head.find(' ');
        c.issue = head.substr(0, space);
        c.formula = trimmed(head.substr(space));
        // Skipping the two characters "# " leaves rest starting at "expect". `rfind(..., 0) == 0`
        // is a prefix test, and the expected text is whatever follows the first colon.
        const std::string rest = line.substr(mark + 2);
        c.expectError = rest.rfind("expect error:", 0) == 0;
        c.expected = trimmed(rest.substr(rest.find(':') + 1));
        cases.push_back(c);
    }
    return cases;
}

TEST(LanguageCases, EachCaseGivesItsValueOrErrorOnARealDraw) {
    const auto cases = readCases();
    ASSERT_GT(cases.size(), 80U);
    const DrawHistory history(testing::realHistoryWithDrawnOrder());
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.issue + " " + c.formula);
        const auto index = history.indexOf(c.issue);
        ASSERT_TRUE(index);
        auto program = compileFormula(c.formula);
        if (!program) {
            EXPECT_TRUE(c.expectError) << program.error();
            EXPECT_NE(program.error().find(c.expected), std::string::npos) << program.error();
            continue;
        }
        // The same draw is worked out twice: by the per-draw reference over the tree, and by the
        // column evaluator for one draw from `*index`.
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, *index);
        auto values = evaluateFormula(**program, history, *index, 1);
        if (c.expectError) {
            ASSERT_NE(reference.error, nullptr) << "value " << reference.value;
            EXPECT_NE(std::string(reference.error).find(c.expected), std::string::npos)
                << reference.error;
            ASSERT_FALSE(values);
            // The column evaluator prefixes the reference's message with the draw's issue.
            EXPECT_EQ(values.error(), "期号 " + c.issue + "：" + reference.error);
            continue;
        }
        ASSERT_EQ(reference.error, nullptr) << reference.error;
        // Values must match exactly, with no tolerance, and the column evaluator returns the
        // absolute value of the reference's value.
        EXPECT_EQ(reference.value, std::stod(c.expected));
        ASSERT_TRUE(values) << values.error();
        EXPECT_EQ((*values)[0], std::fabs(reference.value));
    }
}

}  // namespace
}  // namespace strikeout
