// The judged-calls column against the rule read one call at a time: every colour and mode,
// columns that start anywhere in the real history and end around the 64-call words, the counts
// of the newest calls, the statistics, and the recent run.

#include "core/calls/judged_calls.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/calls/call_judge.h"
#include "tests/support/plain_runs.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const DrawHistory& realHistory() {
    static const DrawHistory history(testing::realHistory());
    return history;
}

// Calls of the colour's numbers, few distinct ones so that many are wrong.
std::vector<std::uint8_t> randomCalls(Ball ball, std::size_t n, std::mt19937& random) {
    std::uniform_int_distribution<int> number(1, ball == Ball::Red ? 33 : 16);
    std::vector<std::uint8_t> calls(n);
    for (auto& call : calls) {
        call = static_cast<std::uint8_t>(number(random));
    }
    return calls;
}

const CallRule kRules[] = {CallRule::red(), CallRule::blue(), CallRule::blue(BlueMode::Parity),
                           CallRule::blue(BlueMode::Size)};

TEST(JudgedCalls, TheColumnJudgesEachCallAgainstTheDrawAfterIt) {
    const DrawHistory& history = realHistory();
    ASSERT_GT(history.size(), 3400U);
    std::mt19937 random(23);
    for (const CallRule& rule : kRules) {
        for (const std::size_t first : std::initializer_list<std::size_t>{0, 1, 77, 3000}) {
            for (const std::size_t count : std::initializer_list<std::size_t>{
                     0, 1, 2, 64, 65, 66, 129, history.size() - first}) {
                if (first + count > history.size()) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message() << "blue mode " << static_cast<int>(rule.blueMode)
                                                  << (rule.ball == Ball::Red ? " red" : " blue")
                                                  << ", draws " << first << " + " << count);
                const auto calls = randomCalls(rule.ball, count, random);
                JudgedCalls judged;
                judged.judge(rule, calls.data(), history, first, count);
                const std::size_t m = count > 0 ? count - 1 : 0;
                ASSERT_EQ(judged.size(), m);
                RunStatistics literal;
                CallCounts counts;
                std::vector<int> wrongBefore{0};  // wrong calls among the newest i
                for (std::size_t i = 0; i < m; ++i) {
                    // Call i is made from draw first + i + 1, for draw first + i.
                    const bool wrong = callIsWrong(rule, calls[i + 1], history, first + i + 1);
                    ASSERT_EQ(judged.wrong(i), wrong) << i;
                    wrongBefore.push_back(wrongBefore.back() + (wrong ? 1 : 0));
                }
                // The runs and counts the same calls give one by one, oldest first.
                for (std::size_t i = m; i-- > 0;) {
                    addJudgedCall(literal, counts, judged.wrong(i));
                }
                const std::uint64_t past = ~((std::uint64_t{1} << (m % 64)) - 1);
                EXPECT_EQ(judged.wrongBits()[m / 64] & past, 0U) << "bits past the calls";
                for (const std::size_t newest :
                     std::initializer_list<std::size_t>{0, 1, 63, 64, m / 2, m}) {
                    if (newest <= m) {
                        EXPECT_EQ(judged.counts(newest),
                                  (CallCounts{static_cast<int>(newest),
                                              static_cast<int>(newest) - wrongBefore[newest]}));
                    }
                }
                EXPECT_EQ(counts, judged.counts(m));
                if (count == 0) {
                    continue;  // no draw read: no accuracy
                }
                std::size_t wrongCalls = 0;
                RunStatistics statistics = judged.statistics(wholeAccuracy(rule.ball), &wrongCalls);
                EXPECT_EQ(judged.drawsWithCall(), count);
                EXPECT_EQ(wrongCalls, judged.wrongCount());
                EXPECT_EQ(statistics.accuracy,
                          accuracyOf(wrongCalls, count, wholeAccuracy(rule.ball)));
                statistics.accuracy = literal.accuracy;
                EXPECT_EQ(statistics, literal);
            }
        }
    }
}

// Tail kills of both colours, over columns that end around the 64-call words: each verdict as
// the rule reads it, and the broad calls (four reds, two blues) counted as isBroadTail says.
TEST(JudgedCalls, TailKillsAreJudgedAndTheirBroadCallsCountedAsTheRuleSays) {
    const DrawHistory& history = realHistory();
    std::mt19937 random(29);
    std::uniform_int_distribution<int> digit(0, 9);
    for (const CallRule& rule : {CallRule::red(FormulaKind::Tail),
                                 CallRule::blue(BlueMode::SingleNumber, FormulaKind::Tail)}) {
        for (const std::size_t count :
             std::initializer_list<std::size_t>{2, 64, 65, 130, history.size()}) {
            SCOPED_TRACE(::testing::Message()
                         << (rule.ball == Ball::Red ? "red" : "blue") << ", " << count << " draws");
            std::vector<std::uint8_t> calls(count);
            for (auto& call : calls) {
                call = static_cast<std::uint8_t>(digit(random));
            }
            JudgedCalls judged;
            judged.judge(rule, calls.data(), history, 0, count);
            std::vector<int> broadBefore{0};  // broad calls among the newest i
            for (std::size_t i = 0; i + 1 < count; ++i) {
                ASSERT_EQ(judged.wrong(i), callIsWrong(rule, calls[i + 1], history, i + 1)) << i;
                broadBefore.push_back(broadBefore.back() +
                                      (isBroadTail(rule.ball, calls[i + 1]) ? 1 : 0));
            }
            for (const std::size_t newest :
                 std::initializer_list<std::size_t>{1, 63, 64, count - 1}) {
                if (newest < count) {
                    EXPECT_EQ(judged.counts(newest).broad, broadBefore[newest]) << newest;
                }
            }
        }
    }
}

TEST(JudgedCalls, TheRecentRunIsTheNewestRunOfTheWantedKind) {
    const DrawHistory& history = realHistory();
    std::mt19937 random(5);
    for (const CallRule& rule : kRules) {
        for (const std::size_t first : std::initializer_list<std::size_t>{0, 10, 500}) {
            for (const std::size_t count : std::initializer_list<std::size_t>{0, 1, 2, 8, 40}) {
                const auto calls = randomCalls(rule.ball, count, random);
                // Values that call those numbers: the number plus a multiple of 528.
                std::vector<double> values;
                for (const std::uint8_t call : calls) {
                    values.push_back(call + 528.0 * static_cast<double>(values.size() % 3));
                }
                for (const bool wantRight : {true, false}) {
                    std::size_t literal = 0;
                    for (std::size_t k = 1; k < count; ++k) {
                        if (callIsWrong(rule, calls[k], history, first + k) == wantRight) {
                            break;
                        }
                        ++literal;
                    }
                    EXPECT_EQ(recentRun(rule, calls.data(), history, first, count, wantRight),
                              literal);
                    EXPECT_EQ(recentRun(rule, values.data(), history, first, count, wantRight),
                              literal);
                    if (count == 0) {
                        continue;
                    }
                    // The column says the same: its current run of that kind.
                    JudgedCalls judged;
                    judged.judge(rule, calls.data(), history, first, count);
                    const RunStatistics s = judged.statistics(false);
                    EXPECT_EQ(static_cast<int>(literal),
                              wantRight ? s.currentRight : s.currentWrong);
                }
            }
        }
    }
    // With no rule every call is wrong: a run of wrong calls as long as the calls judged.
    const std::vector<std::uint8_t> calls(9, 3);
    EXPECT_EQ(recentRun(std::nullopt, calls.data(), history, 0, calls.size(), false), 8U);
    EXPECT_EQ(recentRun(std::nullopt, calls.data(), history, 0, calls.size(), true), 0U);
}

// A formula reading a drawn order that no draw holds makes no call on any draw: nothing is
// judged, for every kind of call, tail kills' broad calls included.
TEST(JudgedCalls, NoDrawWithACallJudgesNothing) {
    const DrawHistory& history = realHistory();
    for (const FormulaKind kind : {FormulaKind::Number, FormulaKind::Tail, FormulaKind::Pick}) {
        for (const CallRule& rule :
             {CallRule::red(kind), CallRule::blue(BlueMode::SingleNumber, kind)}) {
            for (const std::size_t count : std::initializer_list<std::size_t>{1, 2, 64, 65, 700}) {
                SCOPED_TRACE(::testing::Message()
                             << kindWord(kind) << " " << (rule.ball == Ball::Red ? "red" : "blue")
                             << ", draws " << count);
                const std::vector<std::uint8_t> calls(count, 3);
                const std::vector<std::uint8_t> noCall(count, 1);
                JudgedCalls judged;
                judged.judge(rule, calls.data(), history, 5, count, noCall.data());
                EXPECT_EQ(judged.size(), 0U);
                EXPECT_EQ(judged.drawsWithCall(), 0U);
                std::size_t wrongCalls = 7;
                EXPECT_EQ(judged.statistics(wholeAccuracy(rule.ball), &wrongCalls),
                          RunStatistics{});
                EXPECT_EQ(wrongCalls, 0U);
                for (const std::size_t d : std::initializer_list<std::size_t>{0, 1, count}) {
                    EXPECT_EQ(judged.counts(d), CallCounts{}) << "newest " << d;
                }
            }
        }
    }
}

TEST(JudgedCalls, ADrawThatMakesNoCallIsLeftOutOfEveryCountAndRun) {
    const DrawHistory& history = realHistory();
    std::mt19937 random(31);
    for (const CallRule& rule : kRules) {
        for (const std::size_t first : std::initializer_list<std::size_t>{0, 3, 1200}) {
            for (const std::size_t count :
                 std::initializer_list<std::size_t>{1, 2, 3, 65, 130, 700}) {
                for (const double gaps : {0.0, 0.02, 0.3, 1.0}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "blue mode " << static_cast<int>(rule.blueMode)
                                 << (rule.ball == Ball::Red ? " red" : " blue") << ", draws "
                                 << first << " + " << count << ", gaps " << gaps);
                    const auto calls = randomCalls(rule.ball, count, random);
                    std::vector<std::uint8_t> noCall(count);
                    for (auto& mark : noCall) {
                        mark = std::bernoulli_distribution(gaps)(random) ? 1 : 0;
                    }
                    // The calls made, oldest first: the call of draw first + k, k >= 1, judged
                    // against draw first + k - 1; a draw with no call is passed over.
                    std::vector<bool> wrongOldestFirst;
                    std::vector<std::size_t> againstOldestFirst;
                    std::size_t drawsWithCall = 0;
                    for (std::size_t k = count; k-- > 0;) {
                        if (noCall[k] != 0) {
                            continue;
                        }
                        ++drawsWithCall;
                        if (k >= 1) {
                            wrongOldestFirst.push_back(
                                callIsWrong(rule, calls[k], history, first + k));
                            againstOldestFirst.push_back(k - 1);
                        }
                    }
                    const std::size_t made = wrongOldestFirst.size();
                    const auto wrongs = static_cast<std::size_t>(
                        std::count(wrongOldestFirst.begin(), wrongOldestFirst.end(), true));

                    JudgedCalls judged;
                    judged.judge(rule, calls.data(), history, first, count, noCall.data());
                    ASSERT_EQ(judged.size(), made);
                    EXPECT_EQ(judged.drawsWithCall(), drawsWithCall);
                    std::size_t wrongCalls = 0;
                    RunStatistics expected = testing::plainRuns(wrongOldestFirst);
                    expected.accuracy = drawsWithCall > 0 ? accuracyOf(wrongs, drawsWithCall,
                                                                       wholeAccuracy(rule.ball))
                                                          : 0;
                    const RunStatistics got =
                        judged.statistics(wholeAccuracy(rule.ball), &wrongCalls);
                    EXPECT_EQ(wrongCalls, wrongs);
                    // No draw with a call: nothing at all.
                    EXPECT_EQ(got, drawsWithCall > 0 ? expected : RunStatistics{});
                    // The forward record: the calls judged against the newest d draws.
                    for (const std::size_t d :
                         std::initializer_list<std::size_t>{0, 1, 2, count / 3, count}) {
                        CallCounts literal;
                        for (std::size_t i = 0; i < made; ++i) {
                            if (againstOldestFirst[i] < d) {
                                literal.add(wrongOldestFirst[i]);
                            }
                        }
                        EXPECT_EQ(judged.counts(d), literal) << "newest " << d;
                    }
                    // The recent run passes over the draws with no call.
                    for (const bool wantRight : {true, false}) {
                        std::size_t run = 0;
                        for (std::size_t i = made; i-- > 0 && wrongOldestFirst[i] != wantRight;) {
                            ++run;
                        }
                        EXPECT_EQ(recentRun(rule, calls.data(), history, first, count, wantRight,
                                            noCall.data()),
                                  run);
                    }
                    // With no draw marked the column is judged as without marks.
                    if (gaps == 0.0) {
                        JudgedCalls plain;
                        plain.judge(rule, calls.data(), history, first, count);
                        EXPECT_EQ(plain.statistics(false), judged.statistics(false));
                        EXPECT_EQ(plain.counts(count / 2), judged.counts(count / 2));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace strikeout
