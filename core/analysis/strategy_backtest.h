#pragma once
// The strategy back-test: "had I searched this way before each of the last K draws and killed
// what the passing formulas called, how often would I have killed a winning number?"
//
// For each target draw T (the newest K), H is the history older than T. Every formula is
// back-tested over H alone (a formula rejected on any draw of H is no candidate); the
// candidates are those whose statistics over H meet the criteria; the search's recent-run check
// runs with the newest draw of H as the chosen issue (a target whose H is shorter than the
// look-back depth is skipped); each passing formula's call from the newest draw of H counts
// one vote for its number (or class), and the killed set is every number with at least
// `killAt` votes. Each formula is evaluated once over the whole history and its statistics are
// carried from the oldest draw forward, so K targets cost one pass, not K back-tests.
//
// Runs on `threads` threads at work (the calling thread and helpers of the shared worker pool);
// `progress` is called on the calling thread.

#include <optional>
#include <string>
#include <vector>

#include "core/calls/call_rule.h"
#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/db/candidate_filter.h"
#include "core/history/draw_history.h"

namespace strikeout {

struct StrategySettings {
    Ball ball = Ball::Red;
    // Which formulas are candidates, by their statistics over the draws before a target (its
    // forward criteria aside); none when the search finds no candidate at all.
    std::optional<CandidateFilter> criteria;
    RunKind runKind = RunKind::Right;  // the recent run counted
    long long count = 0;               // 次数, at least 1
    std::optional<BlueMode> blueMode;  // blue only
    int killAt = 1;     // a number is killed when at least this many formulas call it
    int targets = 100;  // the newest draws to test on
};

// One target draw. Killed and wrong hold numbers (1..33, 1..16) or class keys (see killText).
struct StrategyTarget {
    std::string issue;
    long long candidates = 0;
    long long passed = 0;
    std::vector<int> killed;
    std::vector<int> wrong;        // the killed numbers (classes) that the target drew
    double expectedWrong = 0;      // wrong kills expected by chance
    double allSurvivedChance = 0;  // the chance that no killed number is drawn
};

struct StrategySummary {
    int targets = 0;  // judged targets
    int skipped = 0;  // targets whose history is too short for the look-back
    long long killed = 0;
    long long wrong = 0;
    double expectedWrong = 0;
    std::optional<double> killAccuracy;    // percent; none when nothing was killed
    std::optional<double> chanceAccuracy;  // percent
    double pValue = 1;                     // P(so few wrong kills or fewer) under chance
    double pValueMore = 1;                 // P(so many wrong kills or more) under chance
    double allSurvived = 0;                // percent of targets with no wrong kill
    double allSurvivedChance = 0;          // its chance value, percent
    std::string verdict;
};

struct StrategyResult {
    Ball ball = Ball::Red;
    std::optional<BlueMode> blueMode;
    std::vector<StrategyTarget> targets;  // newest first, skipped ones left out
    StrategySummary summary;
};

struct StrategyOptions {
    // Threads at work, the calling thread included; 0: one per core.
    int threads = 0;
    ProgressFn progress;  // (formulas done, formulas)
    const CancelFlag* cancel = nullptr;
};

// Fails on a count, kill threshold or target count below 1, and when stopped. A criterion that
// is not a number leaves every target without candidates, as in the search.
Result<StrategyResult> runStrategyBacktest(const std::vector<std::string>& formulas,
                                           const DrawHistory& history,
                                           const StrategySettings& settings,
                                           const StrategyOptions& options = {});

// "5" for a number; "单"/"双" or "大"/"小" for a blue class key.
std::string killText(Ball ball, std::optional<BlueMode> mode, int key);

// The summary, the verdict included, from the per-target outcomes.
StrategySummary summarizeStrategy(Ball ball, std::optional<BlueMode> mode,
                                  const std::vector<StrategyTarget>& targets, int skipped);

// The probability of each total of wrong kills, 0.. the most possible, under chance: the
// convolution of each target's hypergeometric distribution (`killed` of a universe of `size`
// numbers of which `drawn` are drawn).
std::vector<double> wrongKillDistribution(const std::vector<int>& killedPerTarget, int size,
                                          int drawn);

}  // namespace strikeout
