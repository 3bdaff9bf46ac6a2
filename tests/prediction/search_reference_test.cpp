// The search against the plain way of doing it, on random libraries, criteria and histories:
// every row read with its statistics, the criteria compared here, and every call worked out by
// the per-draw evaluator.

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "core/common/number_text.h"
#include "core/db/record_set.h"
#include "core/formula/formula.h"
#include "core/formula/parser.h"
#include "core/formula/reference_evaluator.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/search_criteria.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using Cells = std::array<std::string, 6>;

std::vector<Draw> randomDraws(std::mt19937& random, int count) {
    std::vector<Draw> draws;
    for (int i = count; i >= 1; --i) {
        Draw draw;
        draw.issue = std::to_string(2021000 + i);
        draw.date = "2021-01-01";
        std::vector<int> balls(33);
        for (int k = 0; k < 33; ++k) {
            balls[static_cast<std::size_t>(k)] = k + 1;
        }
        std::shuffle(balls.begin(), balls.end(), random);
        std::copy_n(balls.begin(), 6, draw.reds.begin());
        std::sort(draw.reds.begin(), draw.reds.end());
        draw.blue = static_cast<int>(random() % 16) + 1;
        draws.push_back(draw);
    }
    return draws;
}

std::string randomFormula(std::mt19937& random, int depth) {
    static const char* const kLeaves[] = {"红1", "红2", "红3", "红4",   "红5",    "红6",
                                          "蓝",  "7",   "13",  "蓝[1]", "红2[3]", "0"};
    static const char* const kOperators[] = {"+", "-", "*", "\\", " mod ", "%", "/"};
    if (depth <= 1 || random() % 5 == 0) {
        return kLeaves[random() % std::size(kLeaves)];
    }
    if (random() % 8 == 0) {
        return "abs(" + randomFormula(random, depth - 1) + ")";
    }
    return "(" + randomFormula(random, depth - 1) + kOperators[random() % std::size(kOperators)] +
           randomFormula(random, depth - 1) + ")";
}

bool meets(double value, Comparison sign, double threshold) {
    switch (sign) {
        case Comparison::Greater:
            return value > threshold;
        case Comparison::Less:
            return value < threshold;
        case Comparison::Equal:
            return value == threshold;
    }
    return false;
}

// The criteria as the player chose and typed them.
struct Texts {
    std::string accuracySign;
    std::string accuracy;
    std::string longestRun;
    std::string longestSign;
    std::string longest;

    Comparison sign(const std::string& text) const {
        return text == ">" ? Comparison::Greater
                           : (text == "<" ? Comparison::Less : Comparison::Equal);
    }
    // The criteria as the player reads them, e.g. "准确率>81.81 and 最高连对>0".
    std::string statement() const {
        return "准确率" + accuracySign + accuracy + " and " + longestRun + longestSign + longest;
    }
};

struct Expected {
    long long candidates = 0;
    std::vector<Cells> passes;  // in table order
};

// What the search finds; nullopt when the history is too short for the first candidate.
std::optional<Expected> referenceSearch(Database& db, const DrawHistory& history,
                                        const SearchSettings& settings, const Texts& criteria) {
    RecordSet rows(db);
    EXPECT_TRUE(rows.open("SELECT 公式, 准确率, 最高连对, 最高连错 FROM gs ORDER BY id"));
    const std::size_t first = *history.indexAtOrBefore(settings.issue);
    const auto depth = static_cast<std::size_t>(settings.count + 5);
    const bool wantRight = settings.runKind == RunKind::Right;
    Expected expected;
    for (int r = 0; r < rows.rowCount(); ++r, rows.next()) {
        std::string stored;
        double accuracy = 0;
        int longestRight = 0;
        int longestWrong = 0;
        rows.readText(0, stored);
        rows.readReal(1, accuracy);
        rows.readInteger(2, longestRight);
        rows.readInteger(3, longestWrong);
        const int longest = criteria.longestRun == "最高连对" ? longestRight : longestWrong;
        if (!meets(accuracy, criteria.sign(criteria.accuracySign), std::stod(criteria.accuracy)) ||
            !meets(longest, criteria.sign(criteria.longestSign), std::stod(criteria.longest))) {
            continue;
        }
        if (history.size() - first < depth) {
            return std::nullopt;
        }
        ++expected.candidates;
        const std::string formula = modRewrite(stored);
        const auto tree = parseFormula(formula);
        if (!tree) {
            continue;
        }
        const std::size_t withValue = drawsWithValue(**compileFormula(formula), history);
        const std::size_t count = first < withValue ? std::min(depth, withValue - first) : 0;
        std::vector<double> values;
        bool rejected = false;
        for (std::size_t i = first; i < first + count; ++i) {
            const ScalarOutcome outcome = evaluateAtDraw(*tree, history, i);
            rejected = rejected || outcome.error != nullptr || !std::isfinite(outcome.value);
            values.push_back(std::fabs(outcome.value));
        }
        if (rejected) {
            continue;
        }
        int run = 0;
        for (std::size_t k = 1; k < values.size(); ++k) {
            const int call = redFold(wholePartWithAllowance(values[k]));
            const auto reds = history.reds(first + k - 1);
            const bool right = std::find(reds.begin(), reds.end(), call) == reds.end();
            if (right != wantRight) {
                break;
            }
            ++run;
        }
        if (run >= settings.count) {
            expected.passes.push_back({formula, realText(accuracy), integerText(longestWrong),
                                       integerText(longestRight), integerText(wantRight ? 0 : run),
                                       integerText(wantRight ? run : 0)});
        }
    }
    return expected;
}

TEST(FormulaSearchReference, RandomLibrariesAndCriteriaGiveTheSamePasses) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 12; ++round) {
        testing::TempDatabase temp(randomDraws(random, 40 + static_cast<int>(random() % 30)));
        std::vector<testing::LibraryRow> library;
        std::set<std::string> seen;
        while (library.size() < 700) {
            testing::LibraryRow row;
            row.formula = randomFormula(random, 2 + static_cast<int>(random() % 4));
            if (random() % 50 == 0) {
                row.formula += "+";  // one the engine rejects
            }
            row.redAccuracy = 70 + static_cast<double>(random() % 3000) / 100;
            row.redLongestRight = static_cast<int>(random() % 8);
            row.redLongestWrong = static_cast<int>(random() % 8);
            if (seen.insert(row.formula).second) {
                library.push_back(row);
            }
        }
        ASSERT_TRUE(temp.db().execute("BEGIN"));
        ASSERT_TRUE(testing::insertLibrary(temp.db(), library));
        ASSERT_TRUE(temp.db().execute("COMMIT"));
        const auto history = loadDrawHistory(temp.db()).value();
        static const char* const kSigns[] = {">", "<", "="};
        SearchSettings settings;
        Texts texts{kSigns[random() % 3], std::to_string(70 + random() % 30),
                    random() % 2 == 0 ? "最高连对" : "最高连错", kSigns[random() % 3],
                    std::to_string(random() % 8)};
        if (round % 3 == 0) {
            texts.accuracySign = ">";  // many of the rows as candidates
        }
        const auto criteria = readCriteria({texts.accuracySign, texts.accuracy, texts.longestRun,
                                            texts.longestSign, texts.longest});
        ASSERT_TRUE(std::holds_alternative<CandidateFilter>(criteria)) << texts.statement();
        settings.criteria = std::get<CandidateFilter>(criteria);
        settings.issue = history->issue(random() % 25);
        settings.count = 1 + static_cast<long long>(random() % 4);
        settings.runKind = random() % 2 == 0 ? RunKind::Right : RunKind::Wrong;

        std::vector<Cells> passes;
        SearchEvents events;
        events.passed = [&](const SearchPass& pass, long long) {
            passes.push_back(statisticsRow(pass.formula, pass.statistics));
        };
        const SearchOutcome outcome =
            runFormulaSearch(temp.db(), *history, settings, CancelFlag(), events);
        const auto expected = referenceSearch(temp.db(), *history, settings, texts);
        const std::string label = texts.statement() + " 次数 " + std::to_string(settings.count) +
                                  " " + std::string(textOf(kRunKindChoices, settings.runKind)) +
                                  " at " + settings.issue;
        if (!expected) {
            EXPECT_EQ(outcome.end, SearchEnd::TooFewDraws) << label;
            EXPECT_TRUE(passes.empty()) << label;
            continue;
        }
        EXPECT_EQ(outcome.end, SearchEnd::Completed) << label;
        EXPECT_EQ(outcome.candidates, expected->candidates) << label;
        EXPECT_EQ(passes, expected->passes) << label;
        EXPECT_EQ(outcome.passes, static_cast<long long>(expected->passes.size())) << label;
    }
}

}  // namespace
}  // namespace strikeout
