// The golden formula cases: each line of a case file names a formula and its value (before abs)
// or a part of its error message, on one draw. Every case is worked out by the per-draw
// reference and by the column evaluator, which must agree with the file and each other.
//
//   formula_cases.txt   on one made-up draw: "FORMULA  # expect: VALUE"
//   language_cases.txt  on draws of the real history: "ISSUE  FORMULA  # expect: VALUE"
//   daletou_cases.txt   the same on draws of the real 大乐透 history, by its names
// "# expect error: TEXT" in place of "# expect: VALUE" gives a part of the message; "# expect no
// call: TEXT" says the draw makes no call (a value of 无, a last year's draw not held) and gives a
// part of the reason.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/history_csv.h"
#include "core/formula/formula.h"
#include "core/formula/formula_messages.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

struct GoldenCase {
    int line = 0;
    std::string issue;  // empty: the file's one draw
    std::string formula;
    bool expectError = false;
    bool expectNoCall = false;
    std::string expected;  // the value, or a part of the message
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cases of a file; `withIssue`: each line starts with the issue of its draw.
std::vector<GoldenCase> readCases(const char* path, bool withIssue) {
    std::ifstream in(path);
    std::vector<GoldenCase> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto mark = line.find("# expect");
        if (line.empty() || line[0] == '#' || mark == std::string::npos) {
            continue;
        }
        GoldenCase c;
        c.line = number;
        c.formula = trimmed(line.substr(0, mark));
        if (withIssue) {
            const auto space = c.formula.find(' ');
            c.issue = c.formula.substr(0, space);
            c.formula = trimmed(c.formula.substr(space));
        }
        const std::string rest = line.substr(mark + 2);
        c.expectError = rest.rfind("expect error:", 0) == 0;
        c.expectNoCall = rest.rfind("expect no call:", 0) == 0;
        c.expected = trimmed(rest.substr(rest.find(':') + 1));
        cases.push_back(c);
    }
    return cases;
}

// Checks every case on `history`; a case without an issue is worked out on its newest draw.
// `tolerance`: how far a value may be from the file's, relative to it (0: exactly).
void checkCases(const std::vector<GoldenCase>& cases, const DrawHistory& history,
                double tolerance) {
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.issue + " " + c.formula);
        const auto index =
            c.issue.empty() ? std::optional<std::size_t>(0) : history.indexOf(c.issue);
        ASSERT_TRUE(index);
        auto program = compileFormula(c.formula);
        if (!program) {
            EXPECT_TRUE(c.expectError) << program.error();
            EXPECT_NE(program.error().find(c.expected), std::string::npos) << program.error();
            continue;
        }
        const ScalarOutcome reference = evaluateAtDraw((*program)->tree(), history, *index);
        auto values = evaluateFormula(**program, history, *index, 1);
        if (c.expectNoCall) {
            // No call: the program marks the draw, gives the reason, and does not fail there.
            ASSERT_TRUE(makesNoCall(reference)) << (reference.error ? reference.error : "value");
            EXPECT_NE(std::string(reference.error).find(c.expected), std::string::npos)
                << reference.error;
            EXPECT_EQ(noCallDraws(**program, history, *index, 1), std::vector<std::uint8_t>{1});
            const std::string reason = noCallReason(**program, history, *index);
            EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
            EXPECT_NE(reason.find(formula_messages::kNoCallThere), std::string::npos) << reason;
            EXPECT_TRUE(values) << values.error();
            continue;
        }
        if (c.expectError) {
            ASSERT_NE(reference.error, nullptr) << "value " << reference.value;
            EXPECT_NE(std::string(reference.error).find(c.expected), std::string::npos)
                << reference.error;
            ASSERT_FALSE(values);
            EXPECT_EQ(values.error(),
                      "期号 " + std::string(history.issue(*index)) + "：" + reference.error);
            continue;
        }
        ASSERT_EQ(reference.error, nullptr) << reference.error;
        EXPECT_EQ(noCallReason(**program, history, *index), "");
        const double expected = std::stod(c.expected);
        if (tolerance == 0) {
            EXPECT_EQ(reference.value, expected);
        } else {
            EXPECT_NEAR(reference.value, expected, tolerance * std::max(1.0, std::fabs(expected)));
        }
        ASSERT_TRUE(values) << values.error();
        EXPECT_EQ((*values)[0], std::fabs(reference.value));
    }
}

DrawHistory madeUpDraw() {
    Draw draw;
    draw.issue = "2024001";
    draw.reds = {3, 8, 15, 21, 27, 33};
    draw.blue = 12;
    return DrawHistory({draw});
}

TEST(GoldenCases, EachFormulaCaseGivesItsValueOrError) {
    const auto cases = readCases(STRIKEOUT_FORMULA_CASES, false);
    ASSERT_GT(cases.size(), 100U);
    checkCases(cases, madeUpDraw(), 1e-12);
}

TEST(GoldenCases, EachLanguageCaseGivesItsValueOrErrorOnARealDraw) {
    const auto cases = readCases(STRIKEOUT_LANGUAGE_CASES, true);
    ASSERT_GT(cases.size(), 80U);
    checkCases(cases, DrawHistory(testing::realHistoryWithDrawnOrder()), 0);
}

TEST(GoldenCases, EachDaletouCaseGivesItsValueOnARealDraw) {
    const auto cases = readCases(STRIKEOUT_DALETOU_CASES, true);
    ASSERT_GT(cases.size(), 10U);
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/dlt_history.csv", kDaletou).value();
    std::reverse(draws.begin(), draws.end());
    checkCases(cases, DrawHistory(draws, kDaletou), 0);
}

}  // namespace
}  // namespace strikeout
