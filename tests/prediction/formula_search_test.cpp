#include "core/prediction/formula_search.h"

#include <gtest/gtest.h>

#include "core/prediction/page_choices.h"
#include "core/prediction/result_computation.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::LibraryRow;

struct SearchRun {
    SearchOutcome outcome;
    std::vector<std::array<std::string, 6>> rows;
    std::vector<long long> progress;
    long long readCandidates = -1;
};

class FormulaSearchTest : public ::testing::Test {
protected:
    explicit FormulaSearchTest(int draws = 12) : temp_(testing::plainDraws(draws)) {}

    void library(const std::vector<LibraryRow>& rows) {
        ASSERT_TRUE(testing::insertLibrary(temp_.db(), rows));
    }

    SearchRun search(SearchSettings settings, CancelFlag* stopAfterFirstPass = nullptr) {
        SearchRun run;
        CancelFlag none;
        const auto history = loadDrawHistory(temp_.db()).value();
        SearchEvents events;
        events.checkingStarted = [&](long long n) { run.readCandidates = n; };
        events.passed = [&](const SearchPass& pass, long long count) {
            run.rows.push_back(statisticsRow(pass.formula, pass.statistics));
            EXPECT_EQ(count, static_cast<long long>(run.rows.size()));
            if (stopAfterFirstPass) {
                stopAfterFirstPass->request();
            }
        };
        events.progress = [&](long long done, long long) { run.progress.push_back(done); };
        run.outcome = runFormulaSearch(temp_.db(), *history, settings,
                                       stopAfterFirstPass ? *stopAfterFirstPass : none, events);
        return run;
    }

    static SearchSettings red(long long count, RunKind runKind = RunKind::Right) {
        SearchSettings settings;
        settings.ball = Ball::Red;
        settings.criteria = CandidateFilter{.accuracySign = Comparison::Greater, .accuracy = 81.81};
        settings.issue = "2020012";
        settings.count = count;
        settings.runKind = runKind;
        return settings;
    }

    testing::TempDatabase temp_;
};

TEST_F(FormulaSearchTest, PassesCandidatesWhoseRecentRunIsLongEnough) {
    library({{"20"}, {"1"}, {"1/0"}, {"红1%7+19", 81.82, 2, 3}, {"21", 50}, {"22", 95, 0}});
    const SearchRun run = search(red(2));
    EXPECT_EQ(run.readCandidates, 4);
    EXPECT_EQ(run.outcome.candidates, 4);
    EXPECT_EQ(run.outcome.passes, 2);
    EXPECT_EQ(run.outcome.end, SearchEnd::Completed);
    using Row = std::array<std::string, 6>;
    // 次数 2 checks 7 draws, so the run of right calls is at most 6; the rejected 1/0 is passed
    // over and the search goes on.
    EXPECT_EQ(run.rows, (std::vector<Row>{{"20", "90", "1", "5", "0", "6"},
                                          {"红1 mod 7+19", "81.82", "3", "2", "0", "6"}}));
    EXPECT_EQ(run.progress, (std::vector<long long>{1, 2, 3, 4}));
}

TEST_F(FormulaSearchTest, TheOldestDrawsMakeNoCallForAFormulaOverEarlierDraws) {
    // Of the 7 draws checked from 2020012, a formula reading 8 draws before has calls on the
    // newest 4 only (3 judged), and one reading 11 before on the newest alone (none judged).
    library({{"20+蓝[8]*0"}, {"20+蓝[11]*0"}, {"20+蓝[12]*0"}});
    using Row = std::array<std::string, 6>;
    EXPECT_EQ(search(red(2)).rows, (std::vector<Row>{{"20+蓝[8]*0", "90", "1", "5", "0", "3"}}));
    EXPECT_EQ(search(red(4)).rows, (std::vector<Row>{}));
}

TEST(FormulaSearch, ADrawWithoutDrawnOrderMakesNoCallAndTheRecentRunPassesOverIt) {
    std::vector<Draw> draws = testing::plainDraws(12);  // no drawn order
    for (const bool completed : {false, true}) {
        if (completed) {
            for (Draw& draw : draws) {
                draw.drawnOrder = draw.reds;
            }
            draws[3].drawnOrder.reset();  // 2020009, inside the 7 draws checked
        }
        testing::TempDatabase temp(draws);
        ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"20"}, {"出1*0+20"}}));
        const auto history = loadDrawHistory(temp.db()).value();
        SearchSettings settings;
        settings.ball = Ball::Red;
        settings.criteria = CandidateFilter{.accuracySign = Comparison::Greater, .accuracy = 81.81};
        settings.issue = "2020012";
        settings.count = 5;  // 10 draws checked: 9 calls of "20", all right
        settings.runKind = RunKind::Right;
        std::vector<std::string> passed;
        SearchEvents events;
        events.passed = [&](const SearchPass& pass, long long) { passed.push_back(pass.formula); };
        CancelFlag none;
        runFormulaSearch(temp.db(), *history, settings, none, events);
        // With no drawn order at all 出1 makes no call and has no run; with one draw lacking
        // it the run of right calls passes over that draw (8 calls, all right).
        EXPECT_EQ(passed, completed ? (std::vector<std::string>{"20", "出1*0+20"})
                                    : std::vector<std::string>{"20"});
    }
}

TEST_F(FormulaSearchTest, RunsOfWrongCallsAndTheChosenIssue) {
    library({{"20"}, {"1"}});
    SearchRun run = search(red(2, RunKind::Wrong));
    using Row = std::array<std::string, 6>;
    EXPECT_EQ(run.rows, (std::vector<Row>{{"1", "90", "1", "5", "6", "0"}}));
    EXPECT_EQ(choiceOf(kRunKindChoices, "其他"), std::nullopt);  // no run kind to search for

    // Six draws at or before 2020006x (text order): 次数 1 needs exactly six.
    SearchSettings settings = red(1);
    settings.issue = "2020006x";
    EXPECT_EQ(search(settings).outcome.end, SearchEnd::Completed);
    settings.issue = "2020005";
    run = search(settings);
    EXPECT_EQ(run.outcome.end, SearchEnd::TooFewDraws);
    EXPECT_TRUE(run.rows.empty());
    EXPECT_TRUE(run.progress.empty());
    settings.issue = "";
    EXPECT_EQ(search(settings).outcome.end, SearchEnd::TooFewDraws);
    EXPECT_EQ(searchMessages(SearchEnd::TooFewDraws),
              (std::vector<std::string_view>{"参考期数不足,搜索中断"}));
}

TEST_F(FormulaSearchTest, NoCriteriaOrNoCandidateEndsQuietly) {
    library({{"20"}});
    SearchSettings settings = red(1);
    settings.criteria = std::nullopt;  // criteria that could not be read
    SearchRun run = search(settings);
    EXPECT_EQ(run.readCandidates, 0);
    EXPECT_EQ(run.outcome.passes, 0);
    EXPECT_EQ(run.outcome.end, SearchEnd::Completed);
    // No candidate at all: no shortage message, even with too few draws.
    settings = red(1);
    settings.criteria->accuracy = 99;
    settings.issue = "";
    EXPECT_EQ(search(settings).outcome.end, SearchEnd::Completed);
    EXPECT_EQ(searchMessages(SearchEnd::Completed), (std::vector<std::string_view>{"搜索完成"}));
}

TEST_F(FormulaSearchTest, AStopTakesEffectBeforeTheNextCandidate) {
    library({{"20"}, {"21"}, {"22"}});
    CancelFlag stop;
    const SearchRun run = search(red(1), &stop);
    EXPECT_EQ(run.outcome.end, SearchEnd::Stopped);
    EXPECT_EQ(run.outcome.passes, 1);
    EXPECT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.progress, (std::vector<long long>{1}));
}

TEST_F(FormulaSearchTest, ManyCandidatesAreReportedInLibraryOrder) {
    std::vector<LibraryRow> rows;
    std::vector<std::string> passing;
    for (int i = 0; i < 1300; ++i) {
        // Every seventh formula is rejected, every fifth calls a red that came up.
        const std::string formula = i % 7 == 0   ? "1/0+" + std::to_string(i)
                                    : i % 5 == 0 ? "1+0*" + std::to_string(i)
                                                 : "20+0*" + std::to_string(i);
        rows.push_back({formula});
        if (formula.starts_with("20")) {
            passing.push_back(formula);
        }
    }
    library(rows);
    SearchRun run = search(red(1));
    ASSERT_EQ(run.rows.size(), passing.size());
    for (std::size_t i = 0; i < passing.size(); ++i) {
        ASSERT_EQ(run.rows[i][0], passing[i]);
    }
    EXPECT_EQ(run.progress.size(), 1300u);
    EXPECT_EQ(run.progress.back(), 1300);

    // A stop seen after the 600th pass, in the second block of candidates.
    CancelFlag stop;
    long long passes = 0;
    const auto history = loadDrawHistory(temp_.db()).value();
    SearchEvents events;
    events.passed = [&](const SearchPass&, long long count) {
        passes = count;
        if (count == 600) {
            stop.request();
        }
    };
    const SearchOutcome outcome = runFormulaSearch(temp_.db(), *history, red(1), stop, events);
    EXPECT_EQ(outcome.end, SearchEnd::Stopped);
    EXPECT_EQ(outcome.passes, 600);
    EXPECT_EQ(passes, 600);

    // A stop while the candidates are read: all of them are read, none is reported, and the
    // blocks already being checked end before the search returns.
    CancelFlag early;
    long long reported = 0;
    SearchEvents whileReading;
    whileReading.readingStarted = [&] { early.request(); };
    whileReading.progress = [&](long long, long long) { ++reported; };
    const SearchOutcome stopped =
        runFormulaSearch(temp_.db(), *history, red(1), early, whileReading);
    EXPECT_EQ(stopped.end, SearchEnd::Stopped);
    EXPECT_EQ(stopped.candidates, 1300);
    EXPECT_EQ(stopped.passes, 0);
    EXPECT_EQ(reported, 0);
}

TEST_F(FormulaSearchTest, BlueJudgesByModeOverTenMoreDraws) {
    // Blues of 2020012 .. 2020001: 12, 11, ..., 1; zql 93 is no candidate.
    library({{"蓝+2", 0, 0, 0, 96, 3, 1, 0},
             {"30", 0, 0, 0, 97, 3, 1, 5},
             {"蓝+8", 0, 0, 0, 94, 3, 1, 3},
             {"蓝", 0, 0, 0, 93, 3, 1, 9}});
    SearchSettings settings;
    settings.ball = Ball::Blue;
    settings.criteria = CandidateFilter{.accuracySign = Comparison::Greater, .accuracy = 93.75};
    settings.issue = "2020012";
    settings.count = 1;
    settings.runKind = RunKind::Right;
    const struct {
        const char* mode;
        std::vector<std::string> formulas;  // passing, in the order dqld desc
    } cases[] = {
        // 蓝+2 calls one above the following blue (other parity, same size until 8/9);
        // 30 folds to 14, as even and big as the newest blue 12; 蓝+8 calls 7 apart, right in
        // every mode for the newest three calls.
        {"单码", {"30", "蓝+8", "蓝+2"}},
        {"单双", {"蓝+8", "蓝+2"}},
        {"大小", {"蓝+8"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        settings.blueMode = choiceOf(kBlueModeChoices, c.mode);
        const SearchRun run = search(settings);
        std::vector<std::string> formulas;
        for (const auto& row : run.rows) {
            formulas.push_back(row[0]);
        }
        EXPECT_EQ(formulas, c.formulas) << c.mode;
    }
    settings.issue = "2020010";  // ten draws, eleven needed
    settings.blueMode = BlueMode::SingleNumber;
    EXPECT_EQ(search(settings).outcome.end, SearchEnd::TooFewDraws);
}

TEST(FormulaSearch, TheCandidatesAreTheFormulasOfTheKindJudgedByItsRule) {
    // The real draws up to 2026096, newest first: reds 1 4 16 22 26 31, then 4 6 14 21 22 33,
    // then 6 13 15 17 24 25; no 3 among the reds of the newest six.
    testing::TempDatabase temp(testing::realHistory());
    ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"3"},
                                                   {"3", 90, 5, 1, 95, 4, 2, 0, "tail"},
                                                   {"3", 90, 5, 1, 95, 4, 2, 0, "pick"},
                                                   {"1", 90, 5, 1, 95, 4, 2, 0, "pick"},
                                                   {"1", 90, 5, 1, 95, 4, 2, 0, "tail"}}));
    const auto history = loadDrawHistory(temp.db()).value();
    const struct {
        FormulaKind kind;
        RunKind run;
        long long count;
        long long candidates;
        std::vector<std::array<std::string, 6>> rows;
    } cases[] = {
        // The number 3 never came: five right calls over the six draws checked.
        {FormulaKind::Number, RunKind::Right, 1, 1, {{"3", "90", "1", "5", "0", "5"}}},
        // Tail 3 (3 13 23 33) was right on 2026096 and wrong on 2026095 (33); tail 1 wrong on
        // 2026096 (1 and 31) and 2026095 (21), right on 2026094.
        {FormulaKind::Tail, RunKind::Right, 1, 2, {{"3", "90", "1", "5", "0", "1"}}},
        {FormulaKind::Tail, RunKind::Wrong, 2, 2, {{"1", "90", "1", "5", "2", "0"}}},
        // A pick is right when its number comes: 1 on 2026096, not on 2026095; 3 never.
        {FormulaKind::Pick, RunKind::Right, 1, 2, {{"1", "90", "1", "5", "0", "1"}}},
        {FormulaKind::Pick, RunKind::Wrong, 5, 2, {{"3", "90", "1", "5", "9", "0"}}},
    };
    for (const auto& c : cases) {
        SearchSettings settings;
        settings.criteria = CandidateFilter{.accuracy = 81.81, .kind = c.kind};
        settings.issue = "2026096";
        settings.count = c.count;
        settings.runKind = c.run;
        std::vector<std::array<std::string, 6>> rows;
        SearchEvents events;
        events.passed = [&](const SearchPass& pass, long long) {
            rows.push_back(statisticsRow(pass.formula, pass.statistics));
            EXPECT_EQ(pass.kind, c.kind);
        };
        const SearchOutcome outcome =
            runFormulaSearch(temp.db(), *history, settings, CancelFlag(), events);
        const std::string label = std::string(kindWord(c.kind)) + " " +
                                  std::string(textOf(kRunKindChoices, c.run)) + " " +
                                  std::to_string(c.count);
        EXPECT_EQ(outcome.candidates, c.candidates) << label;
        EXPECT_EQ(rows, c.rows) << label;
    }

    // The blue classes have no tails: a tail search of 单双 finds no candidate.
    SearchSettings blue;
    blue.ball = Ball::Blue;
    blue.blueMode = BlueMode::Parity;
    blue.criteria = CandidateFilter{.accuracy = 0, .kind = FormulaKind::Tail};
    blue.issue = "2026096";
    blue.count = 1;
    EXPECT_EQ(runFormulaSearch(temp.db(), *history, blue, CancelFlag()).candidates, 0);
    blue.blueMode = BlueMode::SingleNumber;
    EXPECT_EQ(runFormulaSearch(temp.db(), *history, blue, CancelFlag()).candidates, 2);
}

TEST(SearchCount, ReadsTheLeadingNumberAndTreatsNegativeAsZero) {
    EXPECT_EQ(searchCount("3"), 3);
    EXPECT_EQ(searchCount(" 12abc"), 12);
    EXPECT_EQ(searchCount(""), 0);
    EXPECT_EQ(searchCount("x"), 0);
    EXPECT_EQ(searchCount("-2"), 0);
    EXPECT_EQ(searchCount("99999999999999999999"), 2147483647);
    EXPECT_EQ(lookBackDepth(Ball::Red, 1), 6);
    EXPECT_EQ(lookBackDepth(Ball::Blue, 1), 11);
}

TEST(ResultComputation, TokensForTheDrawOfTheIssue) {
    testing::TempDatabase temp(testing::plainDraws(3));
    const auto history = loadDrawHistory(temp.db()).value();
    const struct {
        Ball ball;
        const char* formula;
        const char* issue;
        const char* mode;
        std::optional<std::string> token;
    } cases[] = {
        {Ball::Red, "红6*6", "2020003", "", "3"},
        {Ball::Red, "红1 mod 7+33", "2020002", "", "1"},
        {Ball::Red, "红1%7", "2020002", "", std::nullopt},
        {Ball::Red, "1/0", "2020002", "", std::nullopt},
        {Ball::Red, "红1", "2019999", "", std::nullopt},
        {Ball::Blue, "蓝+14", "2020003", "单码", "1"},
        {Ball::Blue, "蓝+14", "2020002", "单双", "双"},
        {Ball::Blue, "蓝+14", "2020001", "大小", "大"},
        {Ball::Blue, "蓝", "2020001", "", std::nullopt},
        {Ball::Red, "红6*6+蓝[1]*0", "2020002", "", "3"},
        {Ball::Red, "红6*6+蓝[1]*0", "2020001", "", std::nullopt},
        {Ball::Blue, "蓝[2]+蓝", "2020003", "单码", "4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            resultToken(c.ball, c.formula, *history, c.issue, choiceOf(kBlueModeChoices, c.mode)),
            c.token)
            << c.formula << ' ' << c.issue;
    }
    std::string text;
    appendToken(text, "5");
    appendToken(text, "12");
    EXPECT_EQ(text, "5,12,");
}

}  // namespace
}  // namespace strikeout
