#include "core/mining/formula_mining.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/analysis/chance_model.h"
#include "core/analysis/significance.h"
#include "core/calls/call_rule.h"
#include "core/common/worker_pool.h"
#include "core/formula/formula.h"
#include "core/formula/game_names.h"
#include "core/formula/parser.h"
#include "core/formula/program.h"
#include "core/formula/reference_evaluator.h"
#include "core/mining/behaviour_set.h"
#include "core/mining/mining_candidates.h"
#include "core/mining/mining_messages.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_check.h"

namespace strikeout {
namespace {

namespace msg = mining_messages;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlock = 8192;  // candidates generated, judged and merged together
constexpr std::size_t kChunk = 64;    // candidates a thread takes at a time

double secondsOf(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string format(const char* pattern, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

struct Judged {
    CandidateOutcome outcome;
    std::uint64_t behaviour = 0;
    int textLength = 0;
    // False when the candidate cannot rank above the weakest kept one (see cannotRankAbove).
    bool mayEnter = true;
    // The outcome's p-value is worked out (where the ranking needs it: see CandidateOutcome).
    bool pValueKnown = false;
};

// One kept behaviour.
struct Entry {
    std::uint64_t behaviour = 0;
    long long first = 0;  // where the behaviour was first generated
    long long kept = 0;   // where its kept (shortest) text was generated
    int textLength = 0;
    CandidateOutcome outcome;
};

// -1 when outcome a ranks above outcome b, 1 when below, 0 when they rank alike (then the one
// generated first ranks above). `ownChances`: the calls differ in their chance (tail kills).
int outcomeOrder(MiningRank rank, bool ownChances, const CandidateOutcome& a,
                 const CandidateOutcome& b) {
    // Candidates judged over the same training calls, each call with the same chance: the
    // p-value falls as the wrong calls fall, so fewer wrong calls is the smaller p-value. Where
    // draws without drawn order leave some candidates fewer calls, or where the calls have
    // their own chances (a tail kill's depends on its tail), the p-values are compared.
    const RunStatistics& x = a.statistics;
    const RunStatistics& y = b.statistics;
    if (rank == MiningRank::Accuracy && x.accuracy != y.accuracy) {
        return x.accuracy > y.accuracy ? -1 : 1;
    }
    if (rank == MiningRank::LongestRight && x.longestRight != y.longestRight) {
        return x.longestRight > y.longestRight ? -1 : 1;
    }
    if ((ownChances || a.judged != b.judged) && a.pValue != b.pValue) {
        return a.pValue < b.pValue ? -1 : 1;
    }
    if (a.wrong != b.wrong) {
        return a.wrong < b.wrong ? -1 : 1;
    }
    return 0;
}

// True when a ranks above b.
bool ranksAbove(MiningRank rank, bool ownChances, const Entry& a, const Entry& b) {
    const int order = outcomeOrder(rank, ownChances, a.outcome, b.outcome);
    return order != 0 ? order < 0 : a.first < b.first;
}

// Which tail-kill candidates surely rank below the weakest kept one, told from their counts
// alone, so that their p-values (each a sum over every count of right calls) need not be worked
// out. Tail kills are ranked by p-value where number kills are ranked by wrong calls, and most
// candidates rank far below the best N.
//
// Of records with the same calls judged, the p-value P(X >= right) falls as the right calls
// grow and as broad calls (a smaller chance of being right) take the place of narrow ones.
// - A broad call in place of a narrow one lowers the right calls by at most one, so (broad
//   b + d, right r) has a p-value at least that of (b, r + d): a candidate with right +
//   max(0, broad - broad of the weakest) <= right of the weakest has a p-value at least the
//   weakest's, and on a tie as many wrong calls or more, generated later.
// - Ranked by p-value, the weakest kept only grows stronger. A record (b, r) once seen with a
//   p-value above the weakest's stays above it, and so does every record with at most b broad
//   and at most r right calls: fewestRight_[b] is the least right count not yet known to fall
//   short with b broad calls, non-increasing in b.
class TailKillScreen {
public:
    // `calls`: the calls judged by a candidate that makes one on every training draw.
    // `keepTies`: a candidate ranking alike with the weakest is kept too (a shard's ranking), so
    // only a candidate whose outcome surely ranks below the weakest's is screened out.
    TailKillScreen(MiningRank rank, int calls, bool keepTies)
        : rank_(rank),
          calls_(calls),
          keepTies_(keepTies),
          fewestRight_(static_cast<std::size_t>(calls) + 1, 0) {}

    // True when candidate c, generated after the weakest kept, surely ranks below it.
    bool ranksBelow(const CandidateOutcome& c, const CandidateOutcome& weakest) const {
        const RunStatistics& x = c.statistics;
        const RunStatistics& y = weakest.statistics;
        if (rank_ == MiningRank::Accuracy && x.accuracy != y.accuracy) {
            return x.accuracy < y.accuracy;
        }
        if (rank_ == MiningRank::LongestRight && x.longestRight != y.longestRight) {
            return x.longestRight < y.longestRight;
        }
        if (c.judged != weakest.judged) {
            return false;  // their p-values tell
        }
        const int right = c.judged - c.wrong;
        const int lead =
            weakest.judged - weakest.wrong - right - std::max(0, c.broad - weakest.broad);
        if (lead > 0 || (lead == 0 && !keepTies_)) {
            return true;
        }
        return rank_ == MiningRank::PValue && c.judged == calls_ &&
               right < fewestRight_[static_cast<std::size_t>(c.broad)];
    }

    // Learns from candidate c, its p-value known, against the weakest kept of the moment.
    void learn(const CandidateOutcome& c, const CandidateOutcome& weakest) {
        if (rank_ != MiningRank::PValue || c.judged != calls_ || !(c.pValue > weakest.pValue)) {
            return;
        }
        const int above = c.judged - c.wrong + 1;
        for (auto b = static_cast<std::size_t>(c.broad) + 1; b-- > 0 && fewestRight_[b] < above;) {
            fewestRight_[b] = above;
        }
    }

private:
    MiningRank rank_;
    int calls_;
    bool keepTies_;
    std::vector<int> fewestRight_;
};

// The best N so far: a heap with the weakest on top. With `keepTies` (a shard's ranking) it
// also keeps every behaviour offered whose outcome ranks alike with the weakest's and that
// only its later generation keeps out: the ties, dropped once the weakest outranks them.
class Ranking {
public:
    Ranking(MiningRank rank, bool ownChances, std::size_t size, bool keepTies)
        : rank_(rank), ownChances_(ownChances), keepTies_(keepTies), size_(size) {
        entries_.reserve(size + 1);
    }

    // The weakest kept when N are kept; null before.
    const Entry* weakest() const { return entries_.size() < size_ ? nullptr : &entries_.front(); }

    void offer(const Entry& entry) {
        auto weaker = [this](const Entry& a, const Entry& b) {
            return ranksAbove(rank_, ownChances_, a, b);
        };
        if (entries_.size() < size_) {
            entries_.push_back(entry);
            std::push_heap(entries_.begin(), entries_.end(), weaker);
        } else if (ranksAbove(rank_, ownChances_, entry, entries_.front())) {
            std::pop_heap(entries_.begin(), entries_.end(), weaker);
            const Entry out = entries_.back();
            entries_.back() = entry;
            std::push_heap(entries_.begin(), entries_.end(), weaker);
            if (keepTies_) {
                // The ties ranked alike with `out`; they stay while the new weakest does too.
                if (alike(out, entries_.front())) {
                    ties_.push_back(out);
                } else {
                    ties_.clear();
                }
            }
        } else if (keepTies_ && alike(entry, entries_.front())) {
            ties_.push_back(entry);
        }
    }

    // A later formula of a kept behaviour: its text stands for it when shorter.
    void sameBehaviour(std::uint64_t behaviour, long long at, int textLength) {
        for (std::vector<Entry>* entries : {&entries_, &ties_}) {
            for (Entry& entry : *entries) {
                if (entry.behaviour == behaviour && textLength < entry.textLength) {
                    entry.kept = at;
                    entry.textLength = textLength;
                }
            }
        }
    }

    // The best N, best first, then the ties, best first.
    std::vector<Entry> bestFirst() const {
        auto above = [this](const Entry& a, const Entry& b) {
            return ranksAbove(rank_, ownChances_, a, b);
        };
        std::vector<Entry> sorted = entries_;
        std::sort(sorted.begin(), sorted.end(), above);
        std::vector<Entry> ties = ties_;
        std::sort(ties.begin(), ties.end(), above);
        sorted.insert(sorted.end(), ties.begin(), ties.end());
        return sorted;
    }

private:
    bool alike(const Entry& a, const Entry& b) const {
        return outcomeOrder(rank_, ownChances_, a.outcome, b.outcome) == 0;
    }

    MiningRank rank_;
    bool ownChances_;
    bool keepTies_;
    std::size_t size_;
    std::vector<Entry> entries_;
    std::vector<Entry> ties_;
};

// The formulas are built from names the game must have: a leaf naming a number the game does
// not draw would make no call there.
Status namesFitGame(const std::vector<std::string>& names, const Game& game) {
    for (const std::string& name : names) {
        if (Status named = checkGameNames(name, game); !named) {
            return Error{std::string(msg::kNamesNotOfGame) + named.error()};
        }
    }
    return success();
}

Status checkSettings(const DrawHistory& history, const MiningSettings& settings) {
    if (settings.leaves < 1 || settings.leaves > kMaxLeaves) {
        return Error{format(msg::kLeavesOutOfRange, kMaxLeaves)};
    }
    if (settings.count < 1) {
        return Error{msg::kCountTooSmall};
    }
    if (settings.top < 1) {
        return Error{msg::kTopTooSmall};
    }
    if (settings.holdout < 1) {
        return Error{msg::kHoldoutTooSmall};
    }
    if (history.size() < static_cast<std::size_t>(settings.holdout) + 2) {
        return Error{format(msg::kTooFewDraws, settings.holdout)};
    }
    if (!kindFitsMode(settings.rule)) {
        return Error{kindNeedsNumbers(settings.rule.kind)};
    }
    if (settings.rule.byClass() && !judgesBlueClass(history.game())) {
        return Error{kClassNeedsOneBack};
    }
    return success();
}

}  // namespace

Result<HoldoutStatistics> holdoutStatistics(std::string_view formula, const DrawHistory& history,
                                            int holdout, CallRule rule) {
    rule = rule.of(history.game());
    auto program = compileFormula(formula);
    if (!program) {
        return Error{program.error()};
    }
    const auto draws = static_cast<std::size_t>(holdout) + 1;
    if (history.size() < draws) {
        return Error{format(msg::kTooFewDraws, holdout)};
    }
    // Values of draws 0..holdout; where the column run fails, each draw is worked out alone and
    // a failing one is left without a value.
    std::vector<double> values(draws);
    std::vector<char> known(draws, 1);
    if (auto all = evaluateFormula(**program, history, 0, draws)) {
        values = std::move(*all);
        // A draw without the drawn order the formula reads makes no call.
        const std::vector<std::uint8_t> noCall = noCallDraws(**program, history, 0, draws);
        for (std::size_t i = 0; i < noCall.size(); ++i) {
            known[i] = noCall[i] != 0 ? 0 : known[i];
        }
    } else {
        for (std::size_t i = 0; i < draws; ++i) {
            const ScalarOutcome outcome = evaluateAtDraw((*program)->tree(), history, i);
            values[i] = std::fabs(outcome.value);
            known[i] = outcome.error == nullptr && std::isfinite(values[i]) ? 1 : 0;
        }
    }
    CallCounts counts;
    for (std::size_t i = 1; i < draws; ++i) {
        if (!known[i]) {
            continue;
        }
        const int call = callOf(rule, values[i]);
        counts.add(callIsWrong(rule, call, history, i), isBroadCall(rule, call));
    }
    HoldoutStatistics s;
    s.calls = counts.judged;
    s.right = counts.right;
    s.broad = counts.broad;
    s.accuracy = s.calls > 0 ? 100.0 * s.right / s.calls : 0;
    s.pValue = rightCallsPValue(rule, counts);
    return s;
}

MiningSummary summarizeMining(const std::vector<MinedFormulaResult>& top, int holdout,
                              CallRule rule) {
    MiningSummary summary;
    // One chance for every call, or (tail kills) the mean of each formula's calls' chances.
    const bool oneChance = oneChancePerCall(rule);
    summary.chanceAccuracy = meanChance(rule, {}) * 100;
    std::vector<double> pValues;
    double accuracySum = 0;
    double chanceSum = 0;
    int judged = 0;
    for (const MinedFormulaResult& mined : top) {
        const HoldoutStatistics& h = mined.holdout;
        if (h.calls == 0) {
            continue;
        }
        ++judged;
        accuracySum += h.accuracy;
        pValues.push_back(h.pValue);
        // Beating chance: more right calls than chance expects of these calls.
        const CallCounts counts{h.calls, h.right, h.broad};
        double expectedRight = 0;
        for (const ChanceGroup& group : chanceGroups(rule, counts)) {
            expectedRight += group.chance * static_cast<double>(group.calls);
        }
        chanceSum += expectedRight / h.calls * 100;
        summary.beatChance += h.right > expectedRight ? 1 : 0;
        CallCounts beating = counts;
        beating.right = static_cast<int>(std::floor(expectedRight)) + 1;
        summary.beatChanceExpected += rightCallsPValue(rule, beating);
    }
    if (judged == 0) {
        summary.verdict = msg::kNothingKept;
        return summary;
    }
    if (!oneChance) {
        summary.chanceAccuracy = chanceSum / judged;
    }
    summary.meanHoldoutAccuracy = accuracySum / judged;
    for (double q : benjaminiHochberg(pValues)) {
        summary.significant += q < 0.05 ? 1 : 0;
    }
    const std::string judgement = summary.significant > 0
                                      ? format(msg::kSomeSignificant, summary.significant)
                                      : std::string(msg::kNothingFound);
    summary.verdict = format(msg::kVerdict, judged, holdout, summary.meanHoldoutAccuracy,
                             summary.chanceAccuracy, judgement.c_str());
    return summary;
}

namespace {

// What mining candidates [from, to) of a run leaves: the counts, and the kept behaviours best
// first with the texts that stand for them.
struct RangeOutcome {
    MiningResult result;  // without its top list and summary
    std::vector<Entry> kept;
    std::vector<std::string> texts;  // of kept, in its order
};

Result<RangeOutcome> mineRange(const DrawHistory& history, const MiningSettings& settings,
                               std::optional<std::pair<int, int>> part, bool keepTies,
                               const MiningOptions& options) {
    if (Status ok = checkSettings(history, settings); !ok) {
        return Error{ok.error()};
    }
    const MiningCandidates candidates(settings, history.game());
    const FormulaSpace& space = candidates.space();
    std::vector<int> nameColumns;
    for (const std::string& name : space.names()) {
        nameColumns.push_back(columnOfName(name));
        if (nameColumns.back() < 0) {
            return Error{format(msg::kUnknownName, name.c_str())};
        }
    }
    if (Status named = namesFitGame(space.names(), history.game()); !named) {
        return Error{named.error()};
    }

    MiningResult result;
    result.rule = settings.rule;
    result.holdout = settings.holdout;
    const std::size_t first = static_cast<std::size_t>(settings.holdout);
    const std::size_t window = history.size() - first;
    const CallRule rule = settings.rule.of(history.game());
    // Tail kills' calls have their own chances: they are ranked by their p-values.
    const bool ownChances = !oneChancePerCall(rule);
    // Some training draw lacks its drawn order: a candidate reading it judges fewer calls.
    bool gaps = false;
    for (std::size_t k = first; k < history.size() && history.drawsWithoutDrawnOrder() > 0; ++k) {
        gaps = gaps || history.lacksDrawnOrder(k);
    }
    result.trainDraws = static_cast<int>(window);
    result.trainedThrough = history.issue(first);
    result.exhaustive = candidates.exhaustive();
    result.planned = candidates.planned();
    // Plain variables, not a structured binding: the merging lambda below reads them.
    const auto range = part ? shardRange(result.planned, part->first, part->second)
                            : std::pair{0LL, result.planned};
    const long long from = range.first;
    const long long to = range.second;

    // One evaluator for each slot of the worker pool's reductions, made when the slot first
    // works and kept from block to block.
    WorkerPool& pool = WorkerPool::shared();
    const std::size_t threads = static_cast<std::size_t>(std::max(0, options.threads));
    std::vector<std::unique_ptr<CandidateEvaluator>> evaluators(pool.threadsAtWork(threads));
    // What a slot works with in one block: its evaluator and the thread-seconds it spends.
    struct Slot {
        CandidateEvaluator* evaluator;
        MiningTimes times;
    };
    // Two blocks' candidates: one judged on the threads while the other is merged.
    std::array<std::vector<Judged>, 2> judgedBlocks = {std::vector<Judged>(kBlock),
                                                       std::vector<Judged>(kBlock)};
    // Sized for a first block and grown as behaviours come: far fewer than the candidates.
    BehaviourSet seen(kBlock);
    Ranking ranking(settings.rank, ownChances, static_cast<std::size_t>(settings.top), keepTies);
    TailKillScreen screen(settings.rank, static_cast<int>(window) - 1, keepTies);
    MiningTimes mergeTimes;
    MiningTimes workTimes;  // the slots' thread-seconds, added up

    // A block judged and not merged yet: its first candidate, size and candidates.
    struct Pending {
        long long start;
        std::size_t n;
        const std::vector<Judged>* judged;
    };
    std::optional<Pending> pending;
    bool halt = false;
    auto merge = [&](const Pending& block) {
        const long long start = block.start;
        const std::size_t n = block.n;
        const std::vector<Judged>& judged = *block.judged;
        // Merged in generation order, so the outcome does not depend on the threads.
        for (std::size_t i = 0; i < n; ++i) {
            const Judged& candidate = judged[i];
            const long long at = start + static_cast<long long>(i);
            if (candidate.outcome.rejected) {
                ++result.rejected;
                continue;
            }
            const auto t0 = Clock::now();
            const bool fresh = seen.insert(candidate.behaviour);
            const auto t1 = Clock::now();
            if (fresh) {
                ++result.distinct;
                Entry entry{candidate.behaviour, at, at, candidate.textLength, candidate.outcome};
                const Entry* weakestNow = ranking.weakest();
                bool offered = candidate.mayEnter;
                if (offered && ownChances) {
                    offered = weakestNow == nullptr ||
                              !screen.ranksBelow(entry.outcome, weakestNow->outcome);
                    if (offered && !candidate.pValueKnown) {
                        entry.outcome.pValue = rightCallsPValue(rule, entry.outcome.counts());
                    }
                    if (offered && weakestNow != nullptr) {
                        screen.learn(entry.outcome, weakestNow->outcome);
                    }
                }
                if (offered) {
                    ranking.offer(entry);
                }
            } else {
                ++result.merged;
                ranking.sameBehaviour(candidate.behaviour, at, candidate.textLength);
            }
            const auto t2 = Clock::now();
            mergeTimes.duplicates += secondsOf(t1 - t0);
            mergeTimes.ranking += secondsOf(t2 - t1);
        }
        result.generated = start + static_cast<long long>(n) - from;
        if (options.progress) {
            options.progress(result.generated, to - from);
        }
        // A stop asked for by now keeps what is merged: the block after is not.
        halt = options.cancel != nullptr && options.cancel->isCancelled();
    };

    for (long long start = from, index = 0; start < to;
         start += static_cast<long long>(kBlock), ++index) {
        if (index == 0 && options.cancel != nullptr && options.cancel->isCancelled()) {
            result.stopped = true;
            break;
        }
        const auto n = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(kBlock), to - start));
        // Tail kills: the weakest kept and the screen as the block begins. A candidate that
        // surely ranks below that weakest needs no p-value, for the weakest only grows stronger
        // while the block is merged; the others' p-values are worked out here, on every thread.
        // Before N are kept, tail kills are left to the merge, which screens each against the
        // weakest of the moment.
        std::optional<CandidateOutcome> weakest;
        if (const Entry* entry = ranking.weakest(); entry != nullptr && ownChances) {
            weakest = entry->outcome;
        }
        // A candidate that ranks below the weakest kept as the block begins (or alike, where
        // ties are not kept) is never kept: its runs are not worked out. Ranked by the longest
        // run of right calls, every candidate needs them.
        const bool runsFirst = settings.rank == MiningRank::LongestRight;
        std::optional<CandidateOutcome> weakestAtStart;
        if (const Entry* entry = ranking.weakest(); entry != nullptr && !runsFirst) {
            weakestAtStart = entry->outcome;
        }
        const TailKillScreen blockScreen = screen;
        // The weakest and the screens above are those of the blocks merged so far: the block
        // before this one is merged on the calling thread while the others begin on this one,
        // which needs no more than a weakest kept at some time before it (the weakest only
        // grows stronger).
        std::vector<Judged>& judged = judgedBlocks[static_cast<std::size_t>(index % 2)];
        const std::size_t chunks = (n + kChunk - 1) / kChunk;
        pool.reduce(
            chunks,
            [&](std::size_t slot) {
                if (slot == 0 && pending) {
                    merge(*pending);
                    pending.reset();
                }
                if (!evaluators[slot]) {
                    evaluators[slot] = std::make_unique<CandidateEvaluator>(history, first, window,
                                                                            nameColumns, rule);
                }
                return Slot{evaluators[slot].get(), MiningTimes{}};
            },
            [&](Slot& slot, std::size_t chunk) {
                const std::size_t from = chunk * kChunk;
                const std::size_t to = std::min(n, from + kChunk);
                std::array<MinedFormula, kChunk> formulas;
                const auto t0 = Clock::now();
                for (std::size_t i = from; i < to; ++i) {
                    formulas[i - from] = candidates.at(start + static_cast<long long>(i));
                }
                auto t1 = Clock::now();
                slot.times.generation += secondsOf(t1 - t0);
                for (std::size_t i = from; i < to; ++i) {
                    const MinedFormula& formula = formulas[i - from];
                    Judged& out = judged[i];
                    out.outcome = slot.evaluator->evaluate(formula, runsFirst);
                    out.mayEnter = !out.outcome.rejected &&
                                   !(weakest && blockScreen.ranksBelow(out.outcome, *weakest));
                    if (out.mayEnter && !ownChances && weakestAtStart &&
                        out.outcome.judged == weakestAtStart->judged &&
                        settings.rank == MiningRank::PValue) {
                        // As many calls judged as the weakest: fewer wrong calls is the smaller
                        // p-value, so the p-value is needed only to rank above it.
                        const int lead = weakestAtStart->wrong - out.outcome.wrong;
                        out.mayEnter = lead > 0 || (lead == 0 && keepTies);
                    }
                    out.pValueKnown = out.mayEnter && (ownChances ? weakest.has_value() : gaps);
                    if (out.pValueKnown) {
                        out.outcome.pValue = rightCallsPValue(rule, out.outcome.counts());
                    }
                    if (!runsFirst && out.mayEnter) {
                        const int order = weakestAtStart
                                              ? outcomeOrder(settings.rank, ownChances, out.outcome,
                                                             *weakestAtStart)
                                              : -1;
                        if (order < 0 || (order == 0 && keepTies)) {
                            slot.evaluator->addRuns(out.outcome);
                        }
                    }
                    const auto t2 = Clock::now();
                    out.behaviour = 0;
                    if (!out.outcome.rejected) {
                        out.behaviour = slot.evaluator->behaviour();
                        out.textLength = space.textLength(formula);
                    }
                    const auto t3 = Clock::now();
                    slot.times.evaluation += secondsOf(t2 - t1);
                    slot.times.duplicates += secondsOf(t3 - t2);
                    t1 = t3;
                }
                return true;
            },
            [&](const Slot& slot) {
                workTimes.generation += slot.times.generation;
                workTimes.evaluation += slot.times.evaluation;
                workTimes.duplicates += slot.times.duplicates;
            },
            threads);
        if (pending) {
            merge(*pending);
            pending.reset();
        }
        if (halt) {
            result.stopped = true;
            break;
        }
        pending = Pending{start, n, &judged};
    }
    if (pending) {
        merge(*pending);
    }

    RangeOutcome outcome;
    outcome.kept = ranking.bestFirst();
    for (const Entry& entry : outcome.kept) {
        outcome.texts.push_back(space.text(candidates.at(entry.kept)));
    }
    result.times = mergeTimes;
    result.times.generation += workTimes.generation;
    result.times.duplicates += workTimes.duplicates;
    result.times.evaluation += workTimes.evaluation;
    outcome.result = std::move(result);
    return outcome;
}

// The kept formulas' records, their hold-out and the summary: the end of a run and of a merge.
Status finishMining(const DrawHistory& history, const MiningSettings& settings,
                    const std::vector<Entry>& kept, const std::vector<std::string>& texts,
                    MiningResult& result) {
    const auto holdoutStart = Clock::now();
    const CallRule rule = settings.rule.of(history.game());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Entry& entry = kept[i];
        MinedFormulaResult mined;
        mined.formula = texts[i];
        mined.generatedAt = entry.kept;
        mined.train = entry.outcome.statistics;
        const CallCounts train = entry.outcome.counts();
        mined.trainCalls = train.judged;
        mined.trainRight = train.right;
        mined.trainBroad = train.broad;
        mined.trainPValue = rightCallsPValue(rule, train);
        auto holdout = holdoutStatistics(mined.formula, history, settings.holdout, rule);
        if (!holdout) {
            return Error{holdout.error()};
        }
        mined.holdout = *holdout;
        result.top.push_back(std::move(mined));
    }
    result.summary = summarizeMining(result.top, settings.holdout, rule);
    result.times.ranking += secondsOf(Clock::now() - holdoutStart);
    return success();
}

}  // namespace

Result<MiningResult> mineFormulas(const DrawHistory& history, const MiningSettings& settings,
                                  const MiningOptions& options) {
    auto range = mineRange(history, settings, std::nullopt, false, options);
    if (!range) {
        return Error{range.error()};
    }
    MiningResult result = std::move(range->result);
    if (Status ok = finishMining(history, settings, range->kept, range->texts, result); !ok) {
        return Error{ok.error()};
    }
    return result;
}

std::pair<long long, long long> shardRange(long long planned, int part, int parts) {
    auto bound = [&](int k) {
        return static_cast<long long>(static_cast<__int128>(planned) * k / parts);
    };
    return {bound(part - 1), bound(part)};
}

ShardHistory shardHistoryOf(const DrawHistory& history) {
    // FNV-1a over the issues and every value a formula can read, draw by draw.
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    auto add = [&hash](const void* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 0x100000001B3ULL;
        }
    };
    std::vector<int> columns;
    for (std::string_view name : gameDrawNames(history.game())) {
        columns.push_back(columnOfName(name));
    }
    for (std::size_t i = 0; i < history.size(); ++i) {
        add(history.issue(i).data(), history.issue(i).size() + 1);
        for (int column : columns) {
            const double value = history.column(column)[i];
            add(&value, sizeof value);
        }
    }
    ShardHistory named;
    named.game = &history.game();
    named.draws = static_cast<int>(history.size());
    named.newestIssue = history.size() > 0 ? history.issue(0) : std::string();
    named.digest = format("%016llx", static_cast<unsigned long long>(hash));
    return named;
}

Result<MiningShard> mineShard(const DrawHistory& history, const MiningSettings& settings, int part,
                              int parts, const MiningOptions& options) {
    if (parts < 1 || parts > kMostShards || part < 1 || part > parts) {
        return Error{format(msg::kPartOutOfRange, kMostShards)};
    }
    auto range = mineRange(history, settings, std::pair{part, parts}, true, options);
    if (!range) {
        return Error{range.error()};
    }
    const MiningResult& r = range->result;
    MiningShard shard;
    shard.settings = settings;
    shard.part = part;
    shard.parts = parts;
    std::tie(shard.from, shard.to) = shardRange(r.planned, part, parts);
    shard.planned = r.planned;
    shard.exhaustive = r.exhaustive;
    shard.generated = r.generated;
    shard.rejected = r.rejected;
    shard.distinct = r.distinct;
    shard.merged = r.merged;
    shard.trainDraws = r.trainDraws;
    shard.trainedThrough = r.trainedThrough;
    shard.history = shardHistoryOf(history);
    for (std::size_t i = 0; i < range->kept.size(); ++i) {
        const Entry& entry = range->kept[i];
        CandidateOutcome outcome = entry.outcome;
        outcome.pValue = 1;
        shard.kept.push_back({range->texts[i], entry.kept, entry.first, entry.behaviour, outcome});
    }
    return shard;
}

namespace {

int characters(std::string_view text) {
    int count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Why the shards cannot be merged; empty when they can.
std::string refusalOf(const DrawHistory& history, const std::vector<MiningShard>& shards,
                      const std::vector<std::string>& names) {
    if (shards.empty()) {
        return msg::kNoShards;
    }
    const MiningShard& head = shards.front();
    const char* headName = names[0].c_str();
    std::vector<int> seenAt(static_cast<std::size_t>(head.parts) + 1, -1);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const MiningShard& shard = shards[i];
        const char* name = names[i].c_str();
        if (!(*shard.history.game == history.game())) {
            return format(msg::kOtherGame, name, std::string(shard.history.game->name).c_str(),
                          std::string(history.game().name).c_str());
        }
        if (shard.parts != head.parts) {
            return format(msg::kOtherShardCount, name, shard.parts, headName, head.parts);
        }
        if (!(shard.settings == head.settings)) {
            return format(msg::kOtherSettings, name, headName);
        }
        if (!(shard.history == head.history)) {
            return format(msg::kOtherHistory, name, headName);
        }
        const auto range = shardRange(shard.planned, shard.part, shard.parts);
        if (shard.part < 1 || shard.part > shard.parts || shard.planned != head.planned ||
            shard.exhaustive != head.exhaustive || range != std::pair{shard.from, shard.to} ||
            shard.generated != shard.to - shard.from) {
            return format(msg::kNotAShard, name);
        }
        int& seen = seenAt[static_cast<std::size_t>(shard.part)];
        if (seen >= 0) {
            return format(msg::kShardTwice, shard.part, shard.parts,
                          names[static_cast<std::size_t>(seen)].c_str(), name);
        }
        seen = static_cast<int>(i);
    }
    std::string missing;
    for (int k = 1; k <= head.parts; ++k) {
        if (seenAt[static_cast<std::size_t>(k)] < 0) {
            missing += (missing.empty() ? "" : "、") + std::to_string(k) + "/" +
                       std::to_string(head.parts);
        }
    }
    if (!missing.empty()) {
        return format(msg::kShardsMissing, missing.c_str(), head.parts);
    }
    const ShardHistory own = shardHistoryOf(history);
    if (!(own == head.history)) {
        return format(msg::kHistoryDiffers, head.history.newestIssue.c_str(), head.history.draws,
                      head.history.digest.c_str(), own.newestIssue.c_str(), own.draws,
                      own.digest.c_str());
    }
    return {};
}

}  // namespace

Result<MiningResult> mergeShards(const DrawHistory& history, const std::vector<MiningShard>& shards,
                                 const std::vector<std::string>& names) {
    if (std::string refusal = refusalOf(history, shards, names); !refusal.empty()) {
        return Error{refusal};
    }
    const MiningSettings& settings = shards.front().settings;
    if (Status named = namesFitGame(settings.names, history.game()); !named) {
        return Error{named.error()};
    }
    if (Status ok = checkSettings(history, settings); !ok) {
        return Error{ok.error()};
    }
    for (std::size_t i = 0; i < shards.size(); ++i) {
        if (std::string disagreement = shardDisagreement(history, shards[i], names[i]);
            !disagreement.empty()) {
            return Error{disagreement};
        }
    }
    MiningResult result;
    result.rule = settings.rule;
    result.holdout = settings.holdout;
    result.exhaustive = shards.front().exhaustive;
    result.planned = shards.front().planned;
    result.trainDraws = shards.front().trainDraws;
    result.trainedThrough = shards.front().trainedThrough;
    result.shards = shards.front().parts;
    // Each behaviour once: where it first came, its shortest text (the first generated among
    // equals) and the outcome, which is the same in every shard.
    std::vector<Entry> entries;
    std::vector<std::string> texts;
    std::unordered_map<std::uint64_t, std::size_t> index;
    for (const MiningShard& shard : shards) {
        result.generated += shard.generated;
        result.rejected += shard.rejected;
        result.distinct += shard.distinct;
        result.merged += shard.merged;
        for (const ShardFormula& kept : shard.kept) {
            const int length = characters(kept.formula);
            const auto [at, fresh] = index.try_emplace(kept.behaviour, entries.size());
            if (fresh) {
                entries.push_back(
                    {kept.behaviour, kept.first, kept.generatedAt, length, kept.outcome});
                texts.push_back(kept.formula);
                continue;
            }
            Entry& entry = entries[at->second];
            if (kept.first < entry.first) {
                // Where the behaviour came first, as one run takes its outcome (the same in
                // every shard but for a clash of hashes).
                entry.first = kept.first;
                entry.outcome = kept.outcome;
            }
            if (length < entry.textLength ||
                (length == entry.textLength && kept.generatedAt < entry.kept)) {
                entry.kept = kept.generatedAt;
                entry.textLength = length;
                texts[at->second] = kept.formula;
            }
        }
    }
    // Ranked as one run ranks them, every p-value worked out as the run works out those it
    // compares.
    const CallRule rule = settings.rule.of(history.game());
    const bool ownChances = !oneChancePerCall(rule);
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].outcome.pValue = rightCallsPValue(rule, entries[i].outcome.counts());
        order[i] = i;
    }
    const std::size_t top = std::min(order.size(), static_cast<std::size_t>(settings.top));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(top), order.end(),
                      [&](std::size_t a, std::size_t b) {
                          return ranksAbove(settings.rank, ownChances, entries[a], entries[b]);
                      });
    std::vector<Entry> best;
    std::vector<std::string> bestTexts;
    for (std::size_t i = 0; i < top; ++i) {
        best.push_back(entries[order[i]]);
        bestTexts.push_back(texts[order[i]]);
    }
    if (Status ok = finishMining(history, settings, best, bestTexts, result); !ok) {
        return Error{ok.error()};
    }
    return result;
}

}  // namespace strikeout
