#include "core/mining/shard_check.h"

#include <cstdio>
#include <vector>

#include "core/common/run_statistics.h"
#include "core/formula/parser.h"
#include "core/mining/candidate_evaluator.h"
#include "core/mining/mining_candidates.h"
#include "core/mining/mining_messages.h"

namespace strikeout {
namespace {

namespace msg = mining_messages;

template <typename... Values>
std::string format(const char* pattern, Values... values) {
    const int size = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

std::string recordText(const CandidateOutcome& outcome, CallRule rule, const Game& game) {
    const std::string statistics = statisticsText(outcome.statistics);
    const std::string red(game.words.redShort);
    const std::string blue(game.words.blueShort);
    if (rule.byTail()) {
        return format(msg::kTailRecord, outcome.judged, outcome.wrong, red.c_str(), blue.c_str(),
                      outcome.broad, statistics.c_str());
    }
    return rule.killsClass()
               ? format(msg::kClassRecord, outcome.judged, outcome.wrong, outcome.broad,
                        statistics.c_str())
               : format(msg::kRecord, outcome.judged, outcome.wrong, statistics.c_str());
}

}  // namespace

std::string shardDisagreement(const DrawHistory& history, const MiningShard& shard,
                              const std::string& name) {
    const MiningSettings& settings = shard.settings;
    const MiningCandidates candidates(settings, history.game());
    const auto holdout = static_cast<std::size_t>(settings.holdout);
    const std::size_t window = history.size() - holdout;
    if (candidates.exhaustive() != shard.exhaustive || candidates.planned() != shard.planned ||
        shard.trainDraws != static_cast<int>(window) ||
        shard.trainedThrough != history.issue(holdout)) {
        return format(msg::kNotAShard, name.c_str());
    }
    std::vector<int> nameColumns;
    for (const std::string& leaf : candidates.space().names()) {
        nameColumns.push_back(columnOfName(leaf));
        if (nameColumns.back() < 0) {
            return format(msg::kUnknownName, leaf.c_str());
        }
    }
    const FormulaSpace& space = candidates.space();
    CandidateEvaluator evaluator(history, holdout, window, nameColumns, settings.rule);
    for (const ShardFormula& kept : shard.kept) {
        auto refusal = [&](const std::string& why) {
            return format(msg::kFormulaDisagrees, name.c_str(), kept.formula.c_str(), why.c_str());
        };
        const MinedFormula formula = candidates.at(kept.generatedAt);
        if (const std::string text = space.text(formula); text != kept.formula) {
            return refusal(format(msg::kNotThatCandidate, kept.generatedAt, text.c_str()));
        }
        CandidateOutcome outcome = evaluator.evaluate(formula);
        if (outcome.rejected) {
            return refusal(msg::kFailsOnTraining);
        }
        outcome.pValue = kept.outcome.pValue;
        if (!(outcome == kept.outcome)) {
            return refusal(format(msg::kOtherRecord,
                                  recordText(outcome, settings.rule, history.game()).c_str(),
                                  recordText(kept.outcome, settings.rule, history.game()).c_str()));
        }
        if (evaluator.behaviour() != kept.behaviour) {
            return refusal(msg::kOtherCalls);
        }
        // The kept text is the shortest the shard generated for the behaviour, the first
        // among equals: where the behaviour came first, a longer text of it.
        if (kept.first != kept.generatedAt) {
            const MinedFormula first = candidates.at(kept.first);
            const CandidateOutcome firstOutcome = evaluator.evaluate(first);
            if (firstOutcome.rejected || evaluator.behaviour() != kept.behaviour ||
                space.textLength(first) <= space.textLength(formula)) {
                return refusal(format(msg::kOtherFirst, kept.first, space.text(first).c_str()));
            }
        }
    }
    return {};
}

}  // namespace strikeout
