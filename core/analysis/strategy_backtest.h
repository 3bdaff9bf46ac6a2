#pragma once
// The strategy back-test: "had I searched this way before each of the last K draws and killed
// (or picked) what the passing formulas called, how often would the target have drawn them?"
//
// For each target draw T (the newest K), H is the history older than T. Every formula is
// back-tested over H alone (a formula rejected on any draw of H is no candidate); the
// candidates are those whose statistics over H meet the criteria; the search's recent-run check
// runs with the newest draw of H as the chosen issue (a target whose H is shorter than the
// look-back depth is skipped); each passing formula's call from the newest draw of H counts
// one vote for its number (or class, or tail), and the strategy names every call with at least
// `killAt` votes. Each formula is evaluated once over the whole history and its statistics are
// carried from the oldest draw forward, so K targets cost one pass, not K back-tests.
//
// The formulas are judged as the settings' kind (core/common/formula_kind.h): their statistics,
// recent run and calls follow its rule. What the strategy names for a target is always balls
// (or blue classes): a number kill's and a pick's called numbers, and every ball of a killed
// tail (a red tail kills 3 or 4 reds, a blue one 1 or 2 blues). The named set is fixed by the
// draws before the target, so under chance the number of named balls the target draws is
// hypergeometric (k named of 33 with 6 drawn, of 16 with 1, of 2 classes with 1) whatever the
// kind; a kill is right when its ball is not drawn, a pick when it is.
//
// Runs on `threads` threads at work (the calling thread and helpers of the shared worker pool);
// `progress` is called on the calling thread.

#include <optional>
#include <string>
#include <vector>

#include "core/calls/call_rule.h"
#include "core/common/cancellation.h"
#include "core/common/formula_kind.h"
#include "core/common/result.h"
#include "core/db/candidate_filter.h"
#include "core/db/formula_table.h"
#include "core/history/draw_history.h"

namespace strikeout {

struct StrategySettings {
    Ball ball = Ball::Red;
    // How the formulas' calls are judged, voted and named. A tail kill is judged by numbers only:
    // with a blue class mode (单双, 大小) the back-test is refused.
    FormulaKind kind = FormulaKind::Number;
    // Which formulas are candidates, by their statistics over the draws before a target (its
    // forward criteria and its kind aside: `kind` says how every formula is judged); none when
    // the search finds no candidate at all.
    std::optional<CandidateFilter> criteria;
    RunKind runKind = RunKind::Right;  // the recent run counted
    long long count = 0;               // 次数, at least 1
    std::optional<BlueMode> blueMode;  // blue only
    int killAt = 1;                    // a call is named when at least this many formulas make it
    int targets = 100;                 // the newest draws to test on
};

// One target draw. Named and drawn hold numbers (1..33, 1..16) or class keys (see namedText).
struct StrategyTarget {
    std::string issue;
    long long candidates = 0;
    long long passed = 0;
    // What the strategy names for the target: the numbers (classes) it kills, every ball of the
    // tails it kills, or the numbers (classes) it picks; ascending.
    std::vector<int> named;
    std::vector<int> tails;  // a tail kill's killed tails (0..9), ascending; empty otherwise
    // The named ones that the target drew: wrong kills, or picks that came.
    std::vector<int> drawn;
    double expectedDrawn = 0;    // how many of the named ones chance draws
    double noneDrawnChance = 0;  // the chance that none of the named ones is drawn
};

struct StrategySummary {
    int targets = 0;  // judged targets
    int skipped = 0;  // targets whose history is too short for the look-back
    long long named = 0;
    long long tails = 0;  // a tail kill's killed tails
    long long drawn = 0;
    double expectedDrawn = 0;
    // Percent of the named ones that were right (a kill not drawn, a pick drawn) and its value
    // under chance; none when nothing was named.
    std::optional<double> accuracy;
    std::optional<double> chanceAccuracy;
    double pFewer = 1;           // P(so few named ones drawn or fewer) under chance
    double pMore = 1;            // P(so many named ones drawn or more) under chance
    double noneDrawn = 0;        // percent of targets that drew none of their named ones
    double noneDrawnChance = 0;  // its chance value, percent
    std::string verdict;
};

struct StrategyResult {
    Ball ball = Ball::Red;
    std::optional<BlueMode> blueMode;
    FormulaKind kind = FormulaKind::Number;
    const Game* game = &kShuangseqiu;     // whose numbers it names: the history's game
    std::vector<StrategyTarget> targets;  // newest first, skipped ones left out
    StrategySummary summary;
};

struct StrategyOptions {
    // Threads at work, the calling thread included; 0: one per core.
    int threads = 0;
    ProgressFn progress;  // (formulas done, formulas)
    const CancelFlag* cancel = nullptr;
};

// Fails on a count, kill threshold or target count below 1, on a tail kill asked of a blue
// class mode, and when stopped. A criterion that is not a number leaves every target without
// candidates, as in the search. Every formula given is judged as settings.kind.
Result<StrategyResult> runStrategyBacktest(const std::vector<std::string>& formulas,
                                           const DrawHistory& history,
                                           const StrategySettings& settings,
                                           const StrategyOptions& options = {});
// The same over the library's formulas of settings.kind (the others are no candidates).
Result<StrategyResult> runStrategyBacktest(const std::vector<LibraryFormula>& library,
                                           const DrawHistory& history,
                                           const StrategySettings& settings,
                                           const StrategyOptions& options = {});

// "5" for a number; "单"/"双" or "大"/"小" for a blue class key.
std::string namedText(Ball ball, std::optional<BlueMode> mode, int key);

// The summary, the verdict included, from the per-target outcomes.
StrategySummary summarizeStrategy(Ball ball, std::optional<BlueMode> mode, FormulaKind kind,
                                  const std::vector<StrategyTarget>& targets, int skipped,
                                  const Game& game = kShuangseqiu);

// The probability of each total of named ones drawn, 0.. the most possible, under chance: the
// convolution of each target's hypergeometric distribution (`named` of a universe of `size`
// numbers of which `drawn` are drawn).
std::vector<double> drawnCountDistribution(const std::vector<int>& namedPerTarget, int size,
                                           int drawn);

}  // namespace strikeout
