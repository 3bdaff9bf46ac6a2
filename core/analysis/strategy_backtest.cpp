#include "core/analysis/strategy_backtest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/calls/call_judge.h"
#include "core/calls/call_rule.h"
#include "core/calls/judged_calls.h"
#include "core/common/number_text.h"
#include "core/common/worker_pool.h"
#include "core/db/comparison.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"
#include "core/formula/program.h"
#include "core/formula/typed_formula.h"
#include "core/prediction/formula_search.h"

namespace strikeout {
namespace {

// Vote keys: the numbers of any game (1 to the largest top), blue classes 0 and 1, tails 0..9.
constexpr int kKeys = [] {
    int most = 0;
    for (const Game* game : kGames) {
        most = std::max({most, game->reds, game->blues});
    }
    return most + 1;
}();
constexpr std::size_t kChunk = 64;
// How many targets a formula's pass works through between looks at the stop flag.
constexpr std::size_t kTargetsBetweenChecks = 64;

// The rule of a colour and mode judged as `kind`; none stays none.
std::optional<CallRule> kindRule(std::optional<CallRule> rule, FormulaKind kind, const Game& game) {
    return rule ? std::optional(rule->withKind(kind).of(game)) : std::nullopt;
}

// What each formula adds to each target, gathered by one thread.
struct Tally {
    explicit Tally(std::size_t targets)
        : candidates(targets, 0), passed(targets, 0), votes(targets) {}

    void add(const Tally& other) {
        for (std::size_t t = 0; t < candidates.size(); ++t) {
            candidates[t] += other.candidates[t];
            passed[t] += other.passed[t];
            for (int k = 0; k < kKeys; ++k) {
                votes[t][static_cast<std::size_t>(k)] +=
                    other.votes[t][static_cast<std::size_t>(k)];
            }
        }
    }

    std::vector<long long> candidates;
    std::vector<long long> passed;
    std::vector<std::array<int, kKeys>> votes;
};

// The work of one formula over all targets, with working columns reused between formulas.
class FormulaPass {
public:
    FormulaPass(const DrawHistory& history, const StrategySettings& settings,
                const CandidateFilter& criteria, std::size_t targets, const CancelFlag* cancel)
        : cancel_(cancel),
          history_(history),
          settings_(settings),
          criteria_(criteria),
          targets_(targets),
          ball_(settings.ball),
          statisticsRule_{ball_, BlueMode::SingleNumber, settings.kind, &history.game()},
          recentRule_(kindRule(callRule(ball_, settings.blueMode), settings.kind, history.game())),
          keyRule_{ball_, settings.blueMode.value_or(BlueMode::SingleNumber), settings.kind,
                   &history.game()},
          wantRight_(settings.runKind == RunKind::Right),
          depth_(lookBackDepth(ball_, settings.count)) {
        const std::size_t n = history.size();
        values_.resize(n);
        red_.resize(n);
        blue_.resize(n);
        if (statisticsRule_.byTail()) {
            tails_.resize(n);
        }
    }

    // True once a stop is asked for: the pass checks between targets and leaves the rest.
    bool stopped() const { return cancel_ != nullptr && cancel_->isCancelled(); }

    void run(const std::string& text, Tally& tally) {
        const auto program = compileFormula(typedFormula(text));
        if (!program) {
            return;
        }
        // A formula that reads earlier draws has no call on the oldest of them.
        n_ = (*program)->drawsWithValue(history_);
        if (n_ == 0) {
            return;
        }
        const auto firstValid = evaluate(**program);
        if (!firstValid) {
            return;
        }
        foldCalls(values_.data(), n_, red_.data(), blue_.data(), history_.game());
        if (statisticsRule_.byTail()) {
            foldTails(values_.data(), n_, tails_.data());
        }
        // The draws without the drawn order the formula reads make no call (none: null).
        noCalls_ = (*program)->noCallDraws(history_, 0, n_, noCall_) ? noCall_.data() : nullptr;
        scan(*firstValid, tally);
    }

private:
    // Fills values_; returns the first target whose history the formula can be evaluated on
    // over every draw, or nullopt when there is none.
    std::optional<std::size_t> evaluate(const Program& program) {
        const std::size_t n = n_;
        auto into = [&](std::size_t first) {
            return [this, first](const double* values, std::size_t offset, std::size_t count) {
                std::copy(values, values + count,
                          values_.begin() + static_cast<long>(first + offset));
            };
        };
        if (program.run(history_, 0, n, into(0))) {
            return 0;
        }
        // Some draw fails. The targets whose history holds it cannot use the formula; the
        // history of target t is draws t + 1 and older.
        if (targets_ < n && !program.run(history_, targets_, n - targets_, into(targets_))) {
            return std::nullopt;
        }
        std::size_t firstValid = 0;
        for (std::size_t i = 0; i < std::min(targets_, n); ++i) {
            if (i % kTargetsBetweenChecks == 0 && stopped()) {
                return std::nullopt;
            }
            if (!program.run(history_, i, 1, into(i))) {
                values_[i] = 0;
                firstValid = i;
            }
        }
        return firstValid;
    }

    // The statistics over the history of each target, from the oldest target's history
    // forward one judged call at a time.
    void scan(std::size_t firstValid, Tally& tally) {
        const std::size_t n = n_;  // the draws with a value, newest first
        const std::uint8_t* calls = statisticsRule_.byTail() ? tails_.data()
                                    : ball_ == Ball::Red     ? red_.data()
                                                             : blue_.data();
        // The history of the oldest target, targets_ - 1, is draws targets_ .. n - 1.
        RunStatistics runs;
        CallCounts counts;
        // With draws that make no call: those of the history of the target that make one.
        std::size_t withCall = 0;
        if (n > targets_ + 1) {
            std::size_t wrong = 0;
            judged_.judge(statisticsRule_, calls + targets_, history_, targets_, n - targets_,
                          noCalls_ != nullptr ? noCalls_ + targets_ : nullptr);
            runs = judged_.statistics(false, &wrong);
            counts.judged = static_cast<int>(judged_.size());
            counts.right = static_cast<int>(judged_.size() - wrong);
        }
        for (std::size_t d = targets_; noCalls_ != nullptr && d < n; ++d) {
            withCall += makesNoCall(d) ? 0 : 1;
        }
        const bool whole = wholeAccuracy(ball_);
        for (std::size_t t = targets_; t-- > 0;) {
            if (t % kTargetsBetweenChecks == 0 && stopped()) {
                return;
            }
            const std::size_t j = t + 2;  // the newest call the history of target t judges
            if (t + 1 < targets_ && j < n && !makesNoCall(j)) {
                addJudgedCall(runs, counts, callIsWrong(statisticsRule_, calls[j], history_, j));
            }
            if (t + 1 < targets_ && t + 1 < n && !makesNoCall(t + 1)) {
                ++withCall;  // draw t + 1 joins the history
            }
            // Targets whose history is too short for the look-back are skipped as a whole; a
            // formula with no call in the history of a target is no candidate for it.
            const std::size_t drawsRead =
                noCalls_ != nullptr ? withCall : (n > t + 1 ? n - t - 1 : 0);
            if (t < firstValid || drawsRead == 0 ||
                history_.size() - t - 1 < static_cast<std::size_t>(depth_)) {
                continue;
            }
            const double accuracy = accuracyOf(
                static_cast<std::size_t>(counts.judged - counts.right), drawsRead, whole);
            if (!criteria_.meets(accuracy, runs.longestRight, runs.longestWrong)) {
                continue;
            }
            ++tally.candidates[t];
            if (!passesRecentRun(t, runs)) {
                continue;
            }
            ++tally.passed[t];
            if (makesNoCall(t + 1)) {
                continue;  // it passes as in the search, but makes no call for the target
            }
            ++tally.votes[t][static_cast<std::size_t>(
                callKey(keyRule_, shownCall(keyRule_, values_[t + 1])))];
        }
    }

    bool makesNoCall(std::size_t draw) const { return noCalls_ != nullptr && noCalls_[draw] != 0; }

    bool passesRecentRun(std::size_t t, const RunStatistics& runs) const {
        if (recentRule_ == statisticsRule_) {
            return (wantRight_ ? runs.currentRight : runs.currentWrong) >= settings_.count;
        }
        // Blue classes are judged by their own rule, over the newest calls only: those made
        // from draws t + 2 .. t + 1 + count, of the history of target t (draws t + 1 ..).
        const std::size_t first = t + 1;
        const auto wanted = static_cast<std::size_t>(settings_.count);
        if (n_ <= first + wanted) {
            return false;  // the run cannot be that long among the calls there are
        }
        if (noCalls_ != nullptr) {
            // The run passes over the draws that make no call, within the search's look-back.
            const std::size_t window = std::min(static_cast<std::size_t>(depth_), n_ - first);
            return recentRun(recentRule_, blue_.data() + first, history_, first, window, wantRight_,
                             noCalls_ + first) >= wanted;
        }
        return recentRun(recentRule_, blue_.data() + first, history_, first, wanted + 1,
                         wantRight_) >= wanted;
    }

    const CancelFlag* cancel_;
    const DrawHistory& history_;
    const StrategySettings& settings_;
    const CandidateFilter& criteria_;
    std::size_t targets_;
    Ball ball_;
    // The library's statistics judge a blue call as a number; the recent run and the votes
    // follow the page's mode (a blue page with no mode counts every recent call as wrong). All
    // three judge as the formulas' kind.
    CallRule statisticsRule_;
    std::optional<CallRule> recentRule_;
    CallRule keyRule_;
    bool wantRight_;
    long long depth_;
    std::size_t n_ = 0;
    std::vector<double> values_;
    std::vector<std::uint8_t> red_;
    std::vector<std::uint8_t> blue_;
    std::vector<std::uint8_t> tails_;  // tail kills only
    std::vector<std::uint8_t> noCall_;
    const std::uint8_t* noCalls_ = nullptr;  // noCall_ when some draw makes no call
    JudgedCalls judged_;
};

// The rule whose keys a strategy names: the colour and, for blue, the mode (a number without),
// as a number kill's (a tail kill names the balls of its tails).
CallRule keyRuleOf(Ball ball, std::optional<BlueMode> mode) {
    return {ball,
            ball == Ball::Blue ? mode.value_or(BlueMode::SingleNumber) : BlueMode::SingleNumber};
}

double choose(int n, int k) {
    if (k < 0 || k > n) {
        return 0;
    }
    double c = 1;
    for (int i = 1; i <= k; ++i) {
        c = c * (n - k + i) / i;
    }
    return c;
}

std::string decimalText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string pText(double p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", p);
    return buffer;
}

std::string skippedText(const StrategySummary& s) {
    if (s.skipped == 0) {
        return {};
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, analysis_messages::kVerdictSkipped, s.skipped);
    return buffer;
}

// "按此条件杀号 N 期：共杀 K 个，错杀 W 个；随机平均错杀 E 个，<judgement>（p=P）"; a tail kill
// says 杀尾 and how many tails it killed.
std::string killVerdict(const StrategySummary& s, FormulaKind kind) {
    namespace m = analysis_messages;
    std::string text = (kind == FormulaKind::Tail ? m::kVerdictTailTargets : m::kVerdictTargets) +
                       integerText(s.targets) + skippedText(s) + m::kVerdictKilled +
                       integerText(s.named);
    if (kind == FormulaKind::Tail) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, m::kVerdictTailsWrong, s.tails);
        text += buffer;
    } else {
        text += m::kVerdictWrong;
    }
    text += integerText(s.drawn) + m::kVerdictChance + decimalText(s.expectedDrawn, 1) +
            m::kVerdictUnit;
    if (s.named == 0) {
        return text + m::kNothingKilled;
    }
    constexpr double kLevel = 0.05;
    if (s.pFewer < kLevel) {
        return text + m::kFewerThanChance + "（p=" + pText(s.pFewer) + "）";
    }
    if (s.pMore < kLevel) {
        return text + m::kMoreThanChance + "（p=" + pText(s.pMore) + "）";
    }
    return text + m::kNoDifference + "（p=" + pText(s.pFewer) + "）";
}

// "按此条件定胆 N 期：共选 K 个，选中 H 个；随机平均选中 E 个，<judgement>（p=P）".
std::string pickVerdict(const StrategySummary& s) {
    namespace m = analysis_messages;
    std::string text = m::kVerdictPickTargets + integerText(s.targets) + skippedText(s) +
                       m::kVerdictPicked + integerText(s.named) + m::kVerdictCame +
                       integerText(s.drawn) + m::kVerdictPickChance +
                       decimalText(s.expectedDrawn, 1) + m::kVerdictUnit;
    if (s.named == 0) {
        return text + m::kNothingPicked;
    }
    constexpr double kLevel = 0.05;
    if (s.pMore < kLevel) {
        return text + m::kMoreCameThanChance + "（p=" + pText(s.pMore) + "）";
    }
    if (s.pFewer < kLevel) {
        return text + m::kFewerCameThanChance + "（p=" + pText(s.pFewer) + "）";
    }
    return text + m::kNoDifference + "（p=" + pText(s.pMore) + "）";
}

bool has(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::string namedText(Ball ball, std::optional<BlueMode> mode, int key) {
    return keyText(keyRuleOf(ball, mode), key);
}

std::vector<double> drawnCountDistribution(const std::vector<int>& namedPerTarget, int size,
                                           int drawn) {
    std::vector<double> total{1.0};
    for (const int named : namedPerTarget) {
        const int most = std::min(named, drawn);
        std::vector<double> one(static_cast<std::size_t>(most) + 1);
        const double ways = choose(size, named);
        for (int w = 0; w <= most; ++w) {
            one[static_cast<std::size_t>(w)] =
                choose(drawn, w) * choose(size - drawn, named - w) / ways;
        }
        std::vector<double> next(total.size() + one.size() - 1, 0.0);
        for (std::size_t a = 0; a < total.size(); ++a) {
            for (std::size_t b = 0; b < one.size(); ++b) {
                next[a + b] += total[a] * one[b];
            }
        }
        total = std::move(next);
    }
    return total;
}

StrategySummary summarizeStrategy(Ball ball, std::optional<BlueMode> mode, FormulaKind kind,
                                  const std::vector<StrategyTarget>& targets, int skipped,
                                  const Game& game) {
    // The balls (classes) named are what the chance is about, whatever the kind.
    const KillUniverse universe = killUniverse(game, ball, mode);
    StrategySummary s;
    s.targets = static_cast<int>(targets.size());
    s.skipped = skipped;
    std::vector<int> namedPerTarget;
    int noneDrawn = 0;
    double noneDrawnChance = 0;
    for (const StrategyTarget& target : targets) {
        s.named += static_cast<long long>(target.named.size());
        s.tails += static_cast<long long>(target.tails.size());
        s.drawn += static_cast<long long>(target.drawn.size());
        s.expectedDrawn += target.expectedDrawn;
        noneDrawn += target.drawn.empty() ? 1 : 0;
        noneDrawnChance += target.noneDrawnChance;
        namedPerTarget.push_back(static_cast<int>(target.named.size()));
    }
    if (s.named > 0) {
        const auto named = static_cast<double>(s.named);
        // A kill is right when its ball is not drawn, a pick when it is.
        const bool picks = kind == FormulaKind::Pick;
        const auto right =
            picks ? static_cast<double>(s.drawn) : named - static_cast<double>(s.drawn);
        const double rightByChance = picks ? s.expectedDrawn : named - s.expectedDrawn;
        s.accuracy = right / named * 100;
        s.chanceAccuracy = rightByChance / named * 100;
    }
    const std::vector<double> distribution =
        drawnCountDistribution(namedPerTarget, universe.size, universe.drawn);
    double fewer = 0;
    double more = 0;
    for (std::size_t w = 0; w < distribution.size(); ++w) {
        if (static_cast<long long>(w) <= s.drawn) {
            fewer += distribution[w];
        }
        if (static_cast<long long>(w) >= s.drawn) {
            more += distribution[w];
        }
    }
    s.pFewer = std::min(1.0, fewer);
    s.pMore = std::min(1.0, more);
    if (!targets.empty()) {
        s.noneDrawn = 100.0 * noneDrawn / static_cast<double>(targets.size());
        s.noneDrawnChance = 100.0 * noneDrawnChance / static_cast<double>(targets.size());
    }
    s.verdict = kind == FormulaKind::Pick ? pickVerdict(s) : killVerdict(s, kind);
    return s;
}

Result<StrategyResult> runStrategyBacktest(const std::vector<LibraryFormula>& library,
                                           const DrawHistory& history,
                                           const StrategySettings& settings,
                                           const StrategyOptions& options) {
    std::vector<std::string> formulas;
    for (const LibraryFormula& formula : library) {
        if (formula.kind == settings.kind) {
            formulas.push_back(formula.text);
        }
    }
    return runStrategyBacktest(formulas, history, settings, options);
}

Result<StrategyResult> runStrategyBacktest(const std::vector<std::string>& formulas,
                                           const DrawHistory& history,
                                           const StrategySettings& settings,
                                           const StrategyOptions& options) {
    if (settings.count < 1) {
        return Error{analysis_messages::kCountTooSmall};
    }
    if (settings.killAt < 1) {
        return Error{analysis_messages::kKillAtTooSmall};
    }
    if (settings.targets < 1) {
        return Error{analysis_messages::kTargetsTooSmall};
    }
    if (hasWidth(settings.kind)) {
        return Error{analysis_messages::kStrategyNoClassKinds};
    }
    StrategyResult result;
    result.ball = settings.ball;
    result.blueMode = result.ball == Ball::Blue ? settings.blueMode : std::nullopt;
    result.kind = settings.kind;
    result.game = &history.game();
    if (!kindFitsMode(keyRuleOf(result.ball, result.blueMode).withKind(result.kind))) {
        return Error{kTailNeedsNumbers};
    }
    if (keyRuleOf(result.ball, result.blueMode).byClass() && !judgesBlueClass(history.game())) {
        return Error{kClassNeedsOneBack};
    }
    const std::size_t n = history.size();
    const std::size_t targets =
        std::min<std::size_t>(static_cast<std::size_t>(settings.targets), n);
    const long long depth = lookBackDepth(result.ball, settings.count);

    Tally total(targets);
    if (settings.criteria && targets > 0) {
        // A slot's tally and working columns; the calling thread works slot 0 and reports.
        struct Slot {
            bool reports;
            Tally tally;
            FormulaPass pass;
        };
        const std::size_t chunks = (formulas.size() + kChunk - 1) / kChunk;
        const bool completed = WorkerPool::shared().reduce(
            chunks,
            [&](std::size_t slot) {
                return Slot{
                    slot == 0, Tally(targets),
                    FormulaPass(history, settings, *settings.criteria, targets, options.cancel)};
            },
            [&](Slot& slot, std::size_t chunk) {
                if (options.cancel != nullptr && options.cancel->isCancelled()) {
                    return false;
                }
                const std::size_t end = std::min(formulas.size(), (chunk + 1) * kChunk);
                for (std::size_t i = chunk * kChunk; i < end; ++i) {
                    slot.pass.run(formulas[i], slot.tally);
                    if (slot.pass.stopped()) {
                        return false;
                    }
                }
                if (slot.reports && options.progress) {
                    options.progress(static_cast<long long>(end),
                                     static_cast<long long>(formulas.size()));
                }
                return true;
            },
            [&](Slot& slot) { total.add(slot.tally); },
            static_cast<std::size_t>(std::max(0, options.threads)));
        if (!completed) {
            return Error{analysis_messages::kStopped};
        }
        if (options.progress) {
            options.progress(static_cast<long long>(formulas.size()),
                             static_cast<long long>(formulas.size()));
        }
    }

    const KillUniverse universe = killUniverse(history.game(), result.ball, result.blueMode);
    const CallRule keyRule = keyRuleOf(result.ball, result.blueMode).of(history.game());
    const CallRule tailRule = keyRule.withKind(FormulaKind::Tail);
    const bool byTail = result.kind == FormulaKind::Tail;
    int skipped = 0;
    for (std::size_t t = 0; t < targets; ++t) {
        if (n - t - 1 < static_cast<std::size_t>(depth)) {
            ++skipped;
            continue;
        }
        StrategyTarget target;
        target.issue = history.issue(t);
        target.candidates = total.candidates[t];
        target.passed = total.passed[t];
        for (int key = 0; key < kKeys; ++key) {
            if (total.votes[t][static_cast<std::size_t>(key)] < settings.killAt) {
                continue;
            }
            if (!byTail) {
                target.named.push_back(key);
                continue;
            }
            // A killed tail names every ball of the colour that ends in it.
            target.tails.push_back(key);
            const std::vector<int> balls = ballsOfCall(tailRule, key);
            target.named.insert(target.named.end(), balls.begin(), balls.end());
        }
        std::sort(target.named.begin(), target.named.end());
        const std::vector<int> drawn = drawnKeys(keyRule, history, t);
        for (const int key : target.named) {
            if (has(drawn, key)) {
                target.drawn.push_back(key);
            }
        }
        const int named = static_cast<int>(target.named.size());
        target.expectedDrawn = static_cast<double>(named) * universe.drawn / universe.size;
        target.noneDrawnChance =
            choose(universe.size - universe.drawn, named) / choose(universe.size, named);
        result.targets.push_back(std::move(target));
    }
    result.summary = summarizeStrategy(result.ball, result.blueMode, result.kind, result.targets,
                                       skipped, history.game());
    return result;
}

}  // namespace strikeout
