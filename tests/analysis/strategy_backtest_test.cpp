#include "core/analysis/strategy_backtest.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "bench/bench_support.h"
#include "core/backtest/backtest.h"
#include "core/db/formula_table.h"
#include "core/prediction/formula_search.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/result_computation.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

struct ReferenceTarget {
    std::string issue;
    long long candidates = 0;
    long long passed = 0;
    std::vector<std::string> killed;
    std::vector<std::string> wrong;
};

std::vector<std::string> drawnTexts(const Draw& draw, Ball ball, std::optional<BlueMode> mode) {
    if (ball == Ball::Red) {
        std::vector<std::string> texts;
        for (const int red : draw.reds) {
            texts.push_back(std::to_string(red));
        }
        return texts;
    }
    if (mode == BlueMode::Parity) {
        return {draw.blue % 2 != 0 ? "单" : "双"};
    }
    if (mode == BlueMode::Size) {
        return {draw.blue > 8 ? "大" : "小"};
    }
    return {std::to_string(draw.blue)};
}

// The texts a computation's token names: the number or class itself, every ball of a tail
// ("尾1": 1 11 21 31), the number or class of a pick ("胆12": 12).
std::vector<std::string> namedTexts(const std::string& token, Ball ball, FormulaKind kind) {
    const std::string_view prefix = kind == FormulaKind::Tail   ? "尾"
                                    : kind == FormulaKind::Pick ? "胆"
                                                                : "";
    EXPECT_EQ(token.rfind(prefix, 0), 0U) << token;
    const std::string rest = token.substr(prefix.size());
    if (kind != FormulaKind::Tail) {
        return {rest};
    }
    std::vector<std::string> balls;
    for (int n = 1; n <= (ball == Ball::Red ? 33 : 16); ++n) {
        if (std::to_string(n % 10) == rest) {
            balls.push_back(std::to_string(n));
        }
    }
    return balls;
}

// The obvious way, one target at a time: a database holding only the draws before the target,
// the library (of the settings' kind) verified over them (the formulas it rejects taken out),
// the search of that kind run with the newest of those draws as the chosen issue, and the
// passing formulas' calls as the computation shows them counted.
std::vector<ReferenceTarget> referenceStrategy(const std::vector<std::string>& formulas,
                                               const std::vector<Draw>& draws,
                                               const StrategySettings& settings, int& skipped) {
    const Ball ball = settings.ball;
    const auto mode = settings.blueMode;
    const FormulaKind kind = settings.kind;
    std::vector<LibraryFormula> library;
    for (const std::string& formula : formulas) {
        library.push_back({formula, kind});
    }
    std::vector<ReferenceTarget> targets;
    skipped = 0;
    const int count = std::min<int>(settings.targets, static_cast<int>(draws.size()));
    for (int t = 0; t < count; ++t) {
        const std::vector<Draw> older(draws.begin() + t + 1, draws.end());
        if (static_cast<long long>(older.size()) < lookBackDepth(ball, settings.count)) {
            ++skipped;
            continue;
        }
        testing::TempDatabase temp(older);
        EXPECT_TRUE(insertNewFormulas(temp.db(), library));
        const auto history = loadDrawHistory(temp.db()).value();
        const auto verified = verifyAll(temp.db(), library, *history);
        EXPECT_TRUE(verified);
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            if (!(*verified)[i]) {
                EXPECT_TRUE(temp.db().execute("DELETE FROM gs WHERE 公式 = ? AND kind = ?",
                                              {formulas[i], std::string(kindWord(kind))}));
            }
        }
        SearchSettings search;
        search.ball = settings.ball;
        search.criteria = settings.criteria;
        if (search.criteria) {
            search.criteria->kind = kind;
        }
        search.issue = older.front().issue;
        search.count = settings.count;
        search.runKind = settings.runKind;
        search.blueMode = settings.blueMode;
        std::vector<SearchPass> passes;
        SearchEvents events;
        events.passed = [&](const SearchPass& pass, long long) { passes.push_back(pass); };
        const CancelFlag never;
        const SearchOutcome outcome = runFormulaSearch(temp.db(), *history, search, never, events);
        EXPECT_EQ(outcome.end, SearchEnd::Completed);

        ReferenceTarget target;
        target.issue = draws[static_cast<std::size_t>(t)].issue;
        target.candidates = outcome.candidates;
        target.passed = outcome.passes;
        std::map<std::string, int> votes;
        for (const SearchPass& pass : passes) {
            // A formula reading the drawn order of a draw that lacks it may pass with no call.
            if (const auto token =
                    resultToken(ball, pass.formula, *history, search.issue, mode, kind)) {
                ++votes[*token];
            } else {
                EXPECT_NE(pass.formula.find("出"), std::string::npos) << pass.formula;
            }
        }
        const auto drawn = drawnTexts(draws[static_cast<std::size_t>(t)], ball, mode);
        for (const auto& [token, votesFor] : votes) {
            if (votesFor < settings.killAt) {
                continue;
            }
            for (const std::string& text : namedTexts(token, ball, kind)) {
                target.killed.push_back(text);
                if (std::find(drawn.begin(), drawn.end(), text) != drawn.end()) {
                    target.wrong.push_back(text);
                }
            }
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<std::string> sortedTexts(const StrategyResult& result, const std::vector<int>& keys) {
    std::vector<std::string> texts;
    for (const int key : keys) {
        texts.push_back(namedText(result.ball, result.blueMode, key));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

class StrategyBacktestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto real = testing::realHistory();
        draws_ = new std::vector<Draw>(real.begin(), real.begin() + 60);
        // Generated formulas, many of which divide or take mod by zero on some draws, and a few
        // that fail on exactly one recent draw (红1 = 红1 of that draw).
        bench::LibraryGenerator generator(7);
        std::set<std::string> seen;
        formulas_ = new std::vector<std::string>;
        while (formulas_->size() < 150) {
            std::string formula = generator.make();
            if (seen.insert(formula).second) {
                formulas_->push_back(formula);
            }
        }
        // Formulas that read earlier draws make no call on the oldest ones.
        for (const char* lagged :
             {"蓝[1]+红1", "红3[2]*2+蓝", "(红6[1]+蓝[3]) mod 29", "蓝[50]+7"}) {
            formulas_->push_back(lagged);
        }
        for (const int t : {0, 3, 8, 30}) {
            const Draw& draw = (*draws_)[static_cast<std::size_t>(t)];
            formulas_->push_back("100 \\ (红1 - " + std::to_string(draw.reds[0]) + ") + 蓝");
        }
    }
    static void TearDownTestSuite() {
        delete draws_;
        delete formulas_;
    }

    static std::vector<Draw>* draws_;
    static std::vector<std::string>* formulas_;
};

std::vector<Draw>* StrategyBacktestTest::draws_ = nullptr;
std::vector<std::string>* StrategyBacktestTest::formulas_ = nullptr;

TEST_F(StrategyBacktestTest, AgreesWithTheSearchRunBeforeEachTarget) {
    struct Case {
        Ball ball;
        std::optional<CandidateFilter> criteria;  // none: an accuracy that is no number
        RunKind runKind;
        long long count;
        const char* mode;
        int killAt;
        int targets;
        FormulaKind kind = FormulaKind::Number;
    };
    using enum Comparison;
    using enum RunKind;
    constexpr FormulaKind Tail = FormulaKind::Tail;
    constexpr FormulaKind Pick = FormulaKind::Pick;
    const Case cases[] = {
        // Tail kills (red: about half right; blue: 7/8 or more) and picks (red: 6/33).
        {Ball::Red, CandidateFilter{Greater, 48, Right, Greater, 0}, Right, 1, "", 1, 12, Tail},
        {Ball::Red, CandidateFilter{Less, 60, Wrong, Greater, 0}, Wrong, 2, "", 2, 10, Tail},
        {Ball::Blue, CandidateFilter{Greater, 85, Right, Greater, 5}, Right, 2, "单码", 1, 12,
         Tail},
        {Ball::Red, CandidateFilter{Greater, 15, Right, Greater, 0}, Right, 1, "", 1, 12, Pick},
        {Ball::Blue, CandidateFilter{Greater, 0, Wrong, Greater, 0}, Right, 1, "单双", 2, 12, Pick},
        {Ball::Red, CandidateFilter{Greater, 81.81, Right, Greater, 0}, Right, 2, "", 1, 12},
        {Ball::Red, CandidateFilter{Greater, 75, Right, Greater, 8}, Right, 1, "", 2, 12},
        {Ball::Red, CandidateFilter{Less, 85, Wrong, Less, 3}, Wrong, 1, "", 1, 10},
        {Ball::Red, CandidateFilter{Greater, 70, Wrong, Equal, 2}, Right, 1, "", 1, 8},
        {Ball::Blue, CandidateFilter{Greater, 90, Right, Greater, 5}, Right, 3, "单码", 1, 12},
        {Ball::Blue, CandidateFilter{Greater, 0, Wrong, Less, 3}, Right, 2, "单双", 3, 12},
        {Ball::Blue, CandidateFilter{Less, 99, Right, Greater, 0}, Wrong, 1, "大小", 2, 12},
        {Ball::Red, CandidateFilter{Greater, 0, Right, Greater, 0}, Right, 40, "", 1,
         25},                                           // skips the oldest
        {Ball::Red, std::nullopt, Right, 1, "", 1, 3},  // no candidates
    };
    for (const Case& c : cases) {
        StrategySettings settings;
        settings.ball = c.ball;
        settings.criteria = c.criteria;
        settings.runKind = c.runKind;
        settings.count = c.count;
        settings.blueMode = choiceOf(kBlueModeChoices, c.mode);
        settings.killAt = c.killAt;
        settings.targets = c.targets;
        settings.kind = c.kind;
        SCOPED_TRACE((c.criteria ? std::to_string(c.criteria->accuracy) : std::string("abc")) +
                     " " + std::string(textOf(kRunKindChoices, c.runKind)) + " " + c.mode + " " +
                     std::string(kindWord(c.kind)));

        int skipped = 0;
        const auto expected = referenceStrategy(*formulas_, *draws_, settings, skipped);
        const auto result = runStrategyBacktest(*formulas_, DrawHistory(*draws_), settings);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(result->summary.skipped, skipped);
        ASSERT_EQ(result->targets.size(), expected.size());
        long long passed = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const StrategyTarget& got = result->targets[i];
            SCOPED_TRACE(expected[i].issue);
            EXPECT_EQ(got.issue, expected[i].issue);
            EXPECT_EQ(got.candidates, expected[i].candidates);
            EXPECT_EQ(got.passed, expected[i].passed);
            auto killed = expected[i].killed;
            auto wrong = expected[i].wrong;
            std::sort(killed.begin(), killed.end());
            std::sort(wrong.begin(), wrong.end());
            EXPECT_EQ(sortedTexts(*result, got.named), killed);
            EXPECT_EQ(sortedTexts(*result, got.drawn), wrong);
            passed += got.passed;
        }
        if (c.criteria && c.count < 40) {
            EXPECT_GT(passed, 0);  // the case tests something
        }
    }
}

TEST(StrategyBacktestNoCall, AgreesWithTheSearchWhenSomeDrawsLackTheirDrawnOrder) {
    const auto real = testing::realHistoryWithDrawnOrder();
    std::vector<Draw> draws(real.begin(), real.begin() + 50);
    for (const std::size_t i : {1UL, 6UL, 7UL, 30UL}) {
        draws[i].drawnOrder.reset();
    }
    const std::vector<std::string> formulas = {
        "出1",
        "出1*3+出6",
        "出2+蓝[1]",
        "出3[1]*7+红2",
        "(出1+出2[2]) mod 11+期号 mod 7",
        "出6+蓝*2",
        "出4 mod 9",
        "红1*2+蓝",
        "蓝[1]+红1",
        "abs(出5-红3)+1",
        "出1+出2+出3",
        "19-出2",
        "iif(出1>16, 蓝, 3)",
        "出6[3]+4",
        "(出2*出3) mod 17",
    };
    using enum Comparison;
    using enum RunKind;
    const struct {
        Ball ball;
        CandidateFilter criteria;
        RunKind runKind;
        long long count;
        const char* mode;
    } cases[] = {
        {Ball::Red, CandidateFilter{Greater, 0, Right, Greater, 0}, Right, 2, ""},
        {Ball::Red, CandidateFilter{Greater, 0, Right, Greater, 0}, Wrong, 1, ""},
        {Ball::Blue, CandidateFilter{Greater, 0, Right, Greater, 0}, Right, 3, "单码"},
        {Ball::Blue, CandidateFilter{Greater, 0, Right, Greater, 0}, Right, 2, "单双"},
        {Ball::Blue, CandidateFilter{Greater, 0, Right, Greater, 0}, Wrong, 1, "大小"},
    };
    for (const auto& c : cases) {
        StrategySettings settings;
        settings.ball = c.ball;
        settings.criteria = c.criteria;
        settings.runKind = c.runKind;
        settings.count = c.count;
        settings.blueMode = choiceOf(kBlueModeChoices, c.mode);
        settings.killAt = 1;
        settings.targets = 10;
        SCOPED_TRACE(std::string(textOf(kRunKindChoices, c.runKind)) + " " + c.mode);
        int skipped = 0;
        const auto expected = referenceStrategy(formulas, draws, settings, skipped);
        const auto result = runStrategyBacktest(formulas, DrawHistory(draws), settings);
        ASSERT_TRUE(result) << result.error();
        ASSERT_EQ(result->targets.size(), expected.size());
        long long passed = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const StrategyTarget& got = result->targets[i];
            SCOPED_TRACE(expected[i].issue);
            EXPECT_EQ(got.candidates, expected[i].candidates);
            EXPECT_EQ(got.passed, expected[i].passed);
            auto killed = expected[i].killed;
            auto wrong = expected[i].wrong;
            std::sort(killed.begin(), killed.end());
            std::sort(wrong.begin(), wrong.end());
            EXPECT_EQ(sortedTexts(*result, got.named), killed);
            EXPECT_EQ(sortedTexts(*result, got.drawn), wrong);
            passed += got.passed;
        }
        EXPECT_GT(passed, 0);
    }
}

TEST_F(StrategyBacktestTest, SummaryCountsAndChance) {
    StrategySettings settings;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 80, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Right;
    settings.count = 1;
    settings.targets = 20;
    const auto result = runStrategyBacktest(*formulas_, DrawHistory(*draws_), settings);
    ASSERT_TRUE(result);
    const StrategySummary& s = result->summary;
    long long killed = 0;
    long long wrong = 0;
    int survived = 0;
    for (const auto& t : result->targets) {
        killed += static_cast<long long>(t.named.size());
        wrong += static_cast<long long>(t.drawn.size());
        survived += t.drawn.empty() ? 1 : 0;
        EXPECT_DOUBLE_EQ(t.expectedDrawn, static_cast<double>(t.named.size()) * 6 / 33);
    }
    EXPECT_EQ(s.targets, 20);
    EXPECT_EQ(s.named, killed);
    EXPECT_EQ(s.drawn, wrong);
    EXPECT_NEAR(s.expectedDrawn, static_cast<double>(killed) * 6 / 33, 1e-9);
    ASSERT_TRUE(s.accuracy && s.chanceAccuracy);
    EXPECT_NEAR(*s.chanceAccuracy, 2700.0 / 33, 1e-9);
    EXPECT_NEAR(s.noneDrawn, survived * 100.0 / 20, 1e-9);
    EXPECT_NE(s.verdict.find("按此条件杀号 20 期：共杀 " + std::to_string(killed) + " 个"),
              std::string::npos)
        << s.verdict;
}

// One formula, 红1 as a tail kill, that every target's search takes when its newest judged call
// was right: the strategy kills every red ending in the tail of 红1 of the draw before the
// target, worked out here from the draws alone.
TEST(StrategyByKind, ATailKillKillsEveryBallOfItsTail) {
    const auto real = testing::realHistory();
    const std::vector<Draw> draws(real.begin(), real.begin() + 40);
    StrategySettings settings;
    settings.kind = FormulaKind::Tail;
    settings.criteria =
        CandidateFilter{Comparison::Greater, -1, RunKind::Right, Comparison::Greater, -1};
    settings.runKind = RunKind::Right;
    settings.count = 1;
    settings.targets = 20;
    const auto result = runStrategyBacktest({"红1"}, DrawHistory(draws), settings);
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(result->targets.size(), 20U);
    auto tailsOf = [](const Draw& draw) {
        std::set<int> tails;
        for (const int red : draw.reds) {
            tails.insert(red % 10);
        }
        return tails;
    };
    std::set<std::size_t> ballsKilled;  // how many balls a killed tail had
    for (std::size_t t = 0; t < 20; ++t) {
        const StrategyTarget& target = result->targets[t];
        SCOPED_TRACE(target.issue);
        // The newest call judged before the target: from draw t + 2, against draw t + 1.
        const bool lastRight = tailsOf(draws[t + 1]).count(draws[t + 2].reds[0] % 10) == 0;
        EXPECT_EQ(target.passed, lastRight ? 1 : 0);
        if (!lastRight) {
            EXPECT_TRUE(target.named.empty() && target.tails.empty());
            continue;
        }
        const int tail = draws[t + 1].reds[0] % 10;
        std::vector<int> balls;
        std::vector<int> drawn;
        for (int red = 1; red <= 33; ++red) {
            if (red % 10 == tail) {
                balls.push_back(red);
                if (std::find(draws[t].reds.begin(), draws[t].reds.end(), red) !=
                    draws[t].reds.end()) {
                    drawn.push_back(red);
                }
            }
        }
        EXPECT_EQ(target.tails, std::vector<int>{tail});
        EXPECT_EQ(target.named, balls);
        EXPECT_EQ(target.drawn, drawn);
        EXPECT_DOUBLE_EQ(target.expectedDrawn, static_cast<double>(balls.size()) * 6 / 33);
        ballsKilled.insert(balls.size());
    }
    EXPECT_EQ(ballsKilled, (std::set<std::size_t>{3, 4}));  // tails of both sizes were killed
    EXPECT_NE(result->summary.verdict.find("按此条件杀尾 20 期：共杀 " +
                                           std::to_string(result->summary.named) + " 个（" +
                                           std::to_string(result->summary.tails) + " 个尾），"),
              std::string::npos)
        << result->summary.verdict;
}

// Picks are right when they come: their accuracy is the share that came, their p-value the
// chance of so many coming or more; a tail kill of the blue classes is refused.
TEST_F(StrategyBacktestTest, PicksCountWhatCameAndTailsNeedNumbers) {
    StrategySettings settings;
    settings.kind = FormulaKind::Pick;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 0, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Wrong;
    settings.count = 1;
    settings.targets = 30;
    const auto result = runStrategyBacktest(*formulas_, DrawHistory(*draws_), settings);
    ASSERT_TRUE(result) << result.error();
    const StrategySummary& s = result->summary;
    ASSERT_GT(s.named, 0);
    ASSERT_TRUE(s.accuracy && s.chanceAccuracy);
    EXPECT_NEAR(*s.accuracy, 100.0 * static_cast<double>(s.drawn) / static_cast<double>(s.named),
                1e-9);
    EXPECT_NEAR(*s.chanceAccuracy, 600.0 / 33, 1e-9);
    std::vector<int> namedPerTarget;
    for (const StrategyTarget& target : result->targets) {
        namedPerTarget.push_back(static_cast<int>(target.named.size()));
    }
    const auto distribution = drawnCountDistribution(namedPerTarget, 33, 6);
    double more = 0;
    for (std::size_t w = static_cast<std::size_t>(s.drawn); w < distribution.size(); ++w) {
        more += distribution[w];
    }
    EXPECT_NEAR(s.pMore, std::min(1.0, more), 1e-12);
    EXPECT_EQ(s.verdict.rfind("按此条件定胆 30 期：共选 " + std::to_string(s.named) + " 个，选中 " +
                                  std::to_string(s.drawn) + " 个；随机平均选中 ",
                              0),
              0U)
        << s.verdict;

    settings.kind = FormulaKind::Tail;
    settings.ball = Ball::Blue;
    for (const BlueMode mode : {BlueMode::Parity, BlueMode::Size}) {
        settings.blueMode = mode;
        const auto refused = runStrategyBacktest(*formulas_, DrawHistory(*draws_), settings);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), kTailNeedsNumbers);
    }
}

// --threads 1 is one thread at work: the calling thread works every block of formulas (and
// reports after each), and the result is the one any number of threads gives.
TEST_F(StrategyBacktestTest, OneThreadAtWorkIsTheCallingThreadAlone) {
    std::vector<std::string> formulas;
    for (int copy = 0; copy < 4; ++copy) {
        formulas.insert(formulas.end(), formulas_->begin(), formulas_->end());
    }
    const DrawHistory history(*draws_);
    StrategySettings settings;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 75, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Right;
    settings.count = 1;
    settings.targets = 15;
    const auto total = static_cast<long long>(formulas.size());

    std::vector<long long> reported;
    StrategyOptions one;
    one.threads = 1;
    one.progress = [&](long long done, long long all) {
        EXPECT_EQ(all, total);
        reported.push_back(done);
        // Time for any other thread at work to take the next block meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    };
    const auto alone = runStrategyBacktest(formulas, history, settings, one);
    ASSERT_TRUE(alone) << alone.error();
    std::vector<long long> everyBlock;
    for (long long done = 64; done < total; done += 64) {
        everyBlock.push_back(done);
    }
    everyBlock.push_back(total);  // the last block
    everyBlock.push_back(total);  // the end
    EXPECT_EQ(reported, everyBlock);

    for (const int threads : {0, 2, 3}) {
        StrategyOptions several;
        several.threads = threads;
        const auto result = runStrategyBacktest(formulas, history, settings, several);
        ASSERT_TRUE(result) << result.error();
        ASSERT_EQ(result->targets.size(), alone->targets.size());
        for (std::size_t t = 0; t < result->targets.size(); ++t) {
            EXPECT_EQ(result->targets[t].candidates, alone->targets[t].candidates);
            EXPECT_EQ(result->targets[t].passed, alone->targets[t].passed);
            EXPECT_EQ(result->targets[t].named, alone->targets[t].named);
        }
        EXPECT_EQ(result->summary.verdict, alone->summary.verdict);
    }
}

TEST(StrategyChanceTest, WrongKillDistributionAgreesWithEnumeration) {
    // Each target's distribution by enumerating every possible draw of six reds, the totals by
    // adding every pair.
    auto redEnumeration = [](int killed) {
        std::vector<double> counts(7, 0);
        double all = 0;
        for (int a = 1; a <= 33; ++a)
            for (int b = a + 1; b <= 33; ++b)
                for (int c = b + 1; c <= 33; ++c)
                    for (int d = c + 1; d <= 33; ++d)
                        for (int e = d + 1; e <= 33; ++e)
                            for (int f = e + 1; f <= 33; ++f) {
                                int hits = 0;
                                for (const int x : {a, b, c, d, e, f}) {
                                    hits += x <= killed ? 1 : 0;
                                }
                                counts[static_cast<std::size_t>(hits)] += 1;
                                all += 1;
                            }
        for (double& count : counts) {
            count /= all;
        }
        return counts;
    };
    const auto two = redEnumeration(2);
    const auto nine = redEnumeration(9);
    std::vector<double> expected(13, 0);
    for (std::size_t i = 0; i < 7; ++i) {
        for (std::size_t j = 0; j < 7; ++j) {
            expected[i + j] += two[i] * nine[j];
        }
    }
    const auto got = drawnCountDistribution({2, 0, 9}, 33, 6);
    ASSERT_GE(got.size(), 3U);
    for (std::size_t w = 0; w < expected.size(); ++w) {
        EXPECT_NEAR(w < got.size() ? got[w] : 0.0, expected[w], 1e-14) << w;
    }
    // Blue classes: killing both classes is always one wrong kill.
    EXPECT_EQ(drawnCountDistribution({2, 1}, 2, 1), (std::vector<double>{0, 0.5, 0.5}));
}

TEST(StrategyChanceTest, RefusesCountsBelowOne) {
    const DrawHistory history(testing::sampleDraws(20));
    StrategySettings settings;
    settings.criteria =
        CandidateFilter{Comparison::Greater, 0, RunKind::Right, Comparison::Greater, 0};
    settings.runKind = RunKind::Right;
    settings.count = 0;
    EXPECT_FALSE(runStrategyBacktest({"红1"}, history, settings));
    settings.count = 1;
    settings.killAt = 0;
    EXPECT_FALSE(runStrategyBacktest({"红1"}, history, settings));
    settings.killAt = 1;
    settings.targets = 0;
    EXPECT_FALSE(runStrategyBacktest({"红1"}, history, settings));
    CancelFlag stop;
    stop.request();
    settings.targets = 5;
    StrategyOptions options;
    options.cancel = &stop;
    EXPECT_FALSE(runStrategyBacktest({"红1"}, history, settings, options));
}

}  // namespace
}  // namespace strikeout
