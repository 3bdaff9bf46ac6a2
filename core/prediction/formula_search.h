#pragma once
// The formula search of a computation page. Phase 1 reads the library rows that meet the
// criteria (the candidates); phase 2 checks each candidate's most recent calls up to the chosen
// issue and passes those whose current run of right (连对) or wrong (连错) calls is at least
// 次数 long.
//
// Called on one thread (the job runner's worker in the desktop program), which reads the
// candidates and reports through the callbacks; the shared worker pool checks each block of
// candidates as soon as it is read. The stop flag is read before each candidate is reported.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/calls/call_rule.h"
#include "core/common/cancellation.h"
#include "core/common/formula_kind.h"
#include "core/common/run_statistics.h"
#include "core/db/candidate_filter.h"
#include "core/db/database.h"
#include "core/history/draw_history.h"

namespace strikeout {

// What the page shows while and after it searches.
inline constexpr std::string_view kReadingFormulasText = "正在读取公式....";
inline constexpr std::string_view kCandidatesPrefix = "共:";
inline constexpr std::string_view kPassesPrefix = "结果:";
// What the two counts are, as their labels' tips.
inline constexpr std::string_view kCandidatesTip =
    "共：公式库里符合所选类型、准确率和最高连对/连错条件的公式数，要逐条检查当前连对/连错";
inline constexpr std::string_view kPassesTip = "结果：当前连对/连错达到次数、列在上面的公式数";
inline constexpr std::string_view kTooFewDrawsText = "参考期数不足,搜索中断";
inline constexpr std::string_view kSearchDoneText = "搜索完成";
// Shown instead of searching when the count typed (次数) is no whole number of at least 1.
inline constexpr std::string_view kNoCountText = "次数必须是大于 0 的整数，例如 3";

struct SearchSettings {
    Ball ball = Ball::Red;  // the page's colour: the statistics compared and the calls judged
    // Which formulas are candidates, the kind of formula among them; none when the criteria
    // could not be read (no formula is).
    std::optional<CandidateFilter> criteria;
    std::string issue;                 // the newest draw the check looks at
    long long count = 0;               // 次数, at least 1
    RunKind runKind = RunKind::Right;  // the recent run counted
    std::optional<BlueMode> blueMode;  // blue only; none: every call wrong

    // The kind of formula searched: the criteria's, a number kill without them.
    FormulaKind kind() const { return criteria ? criteria->kind : FormulaKind::Number; }
    // The rule the candidates' calls are judged by: the colour's and the blue mode's, of the
    // kind searched; none for the blue page with no mode chosen.
    std::optional<CallRule> rule() const {
        const auto rule = callRule(ball, blueMode);
        return rule ? std::optional(rule->withKind(kind())) : std::nullopt;
    }
    // The same over the numbers of `game`.
    std::optional<CallRule> rule(const Game& game) const {
        const auto rule = this->rule();
        return rule ? std::optional(rule->of(game)) : std::nullopt;
    }
};

// 次数 from the text typed: the number it begins with; 0 (no search) when there is none or it
// is negative.
long long searchCount(std::string_view text);

// How many draws a candidate is checked over: 次数 + 5 (red) or 次数 + 10 (blue).
long long lookBackDepth(Ball ball, long long count);

// One row of the result list (statisticsRow gives its cells): the stored accuracy and longest
// runs, and the recent run of the kind searched for as the current one (the other is 0); and the
// page colour's forward record, when the issue the formula was added at is known.
struct SearchPass {
    std::string formula;  // after the mod rewrite
    RunStatistics statistics;
    std::optional<CallCounts> forward{};
    FormulaKind kind = FormulaKind::Number;  // the kind searched
};

enum class SearchEnd { Completed, Stopped, TooFewDraws };

struct SearchOutcome {
    long long candidates = 0;
    long long passes = 0;
    SearchEnd end = SearchEnd::Completed;
};

// How many of the candidates would pass the recent-run check by chance alone: the expectation
// itself, or, where the calls' chances differ from call to call (a tail kill's tail holds three
// or four reds), a number it cannot exceed (atMost).
struct PassesByChance {
    double count = 0;
    bool atMost = false;
};

// The message the page shows at the end (one: a search cut short is not also "done").
std::vector<std::string_view> searchMessages(SearchEnd end);

struct SearchEvents {
    std::function<void()> readingStarted;                       // phase 1 begins
    std::function<void(long long candidates)> checkingStarted;  // phase 2 begins
    std::function<void(const SearchPass&, long long passCount)> passed;
    ProgressFn progress;  // (checked, candidates) after each candidate
};

// Candidates are read from db: the library's formulas of the kind searched that meet the
// criteria; their calls are evaluated over history and judged by the kind's rule in the
// history's game. No criteria give no candidate, nor does a kind the blue mode cannot judge (a
// tail kill of 单双 or 大小: kindFitsMode), nor a class mode in a game of two back numbers. A
// candidate whose formula the engine rejects is passed over. Too few draws at or before the issue
// stops the search before the first candidate is checked.
SearchOutcome runFormulaSearch(Database& db, const DrawHistory& history,
                               const SearchSettings& settings, const CancelFlag& stop,
                               const SearchEvents& events = {});

}  // namespace strikeout
