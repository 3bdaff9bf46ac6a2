#include "core/mining/mining_report.h"

#include <array>
#include <cstdio>

#include "core/analysis/significance_report.h"
#include "core/common/formula_kind.h"
#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/common/run_statistics.h"
#include "core/mining/mining_messages.h"

namespace strikeout {
namespace {

std::string share(double count, std::size_t of) {
    return realText(of == 0 ? 0.0 : 100.0 * count / static_cast<double>(of));
}

std::string fixed(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

}  // namespace

std::string miningJson(const MiningResult& result) {
    std::string json =
        "{\"kind\": " + jsonString(kindWord(result.rule.kind)) +
        ", \"generated\": " + integerText(result.generated) +
        ", \"distinct\": " + integerText(result.distinct) +
        ", \"merged\": " + integerText(result.merged) +
        ", \"rejected\": " + integerText(result.rejected) +
        (result.shards > 0
             ? ", \"shards\": " + integerText(result.shards) +
                   ", \"distinct_behaviours_is_bound\": " + (result.shards > 1 ? "true" : "false")
             : std::string()) +
        ", \"exhaustive\": " + (result.exhaustive ? "true" : "false") +
        ", \"stopped\": " + (result.stopped ? "true" : "false") +
        ", \"train_draws\": " + integerText(result.trainDraws) +
        ", \"holdout\": " + integerText(result.holdout) + ", \"top\": [";
    for (std::size_t i = 0; i < result.top.size(); ++i) {
        const MinedFormulaResult& m = result.top[i];
        json += std::string(i == 0 ? "\n  " : ",\n  ") + "{\"formula\": " + jsonString(m.formula) +
                ", \"train\": {" + statisticsJsonMembers(m.train) +
                ", \"calls\": " + integerText(m.trainCalls) +
                ", \"right\": " + integerText(m.trainRight) +
                ", \"p_value\": " + realText(m.trainPValue) + "}" +
                ", \"holdout\": {\"calls\": " + integerText(m.holdout.calls) +
                ", \"right\": " + integerText(m.holdout.right) +
                ", \"accuracy\": " + realText(m.holdout.accuracy) +
                ", \"p_value\": " + realText(m.holdout.pValue) + "}}";
    }
    const MiningSummary& s = result.summary;
    const std::size_t kept = result.top.size();
    json += std::string(kept == 0 ? "" : "\n") + "], \"summary\": {" +
            "\"kept\": " + integerText(static_cast<std::int64_t>(kept)) +
            ", \"mean_holdout_accuracy\": " + realText(s.meanHoldoutAccuracy) +
            ", \"chance_accuracy\": " + realText(s.chanceAccuracy) +
            ", \"beat_chance\": " + share(s.beatChance, kept) +
            ", \"beat_chance_expected\": " + share(s.beatChanceExpected, kept) +
            ", \"beat_chance_count\": " + integerText(s.beatChance) +
            ", \"beat_chance_expected_count\": " + realText(s.beatChanceExpected) +
            ", \"significant\": " + integerText(s.significant) +
            ", \"verdict\": " + jsonString(s.verdict) + "}}\n";
    return json;
}

std::string miningCountsText(const MiningResult& result) {
    // Merged from several shards, the distinct count is the shards' sum, a bound.
    const bool bound = result.shards > 1;
    std::string text =
        std::string(result.exhaustive ? "穷举" : "抽样") + " " + integerText(result.generated) +
        " 个公式：训练期出错 " + integerText(result.rejected) + " 个，结果相同合并" +
        (bound ? "至少 " : " ") + integerText(result.merged) + " 个，不同" +
        (bound ? "至多 " : " ") + integerText(result.distinct) + " 个；训练 " +
        integerText(result.trainDraws) + " 期，留出最近 " + integerText(result.holdout) + " 期";
    if (result.stopped) {
        text += std::string("\n") + mining_messages::kStopped;
    }
    return text;
}

std::string miningLines(const MiningResult& result) {
    std::string text = miningCountsText(result) + "\n";
    text +=
        "公式\t训练准确率\t最高连错\t最高连对\t当前连错\t当前连对\t训练p\t留出对/"
        "期\t留出准确率\t留出p\n";
    for (const MinedFormulaResult& m : result.top) {
        std::array<std::string, 6> cells = statisticsRow(m.formula, m.train);
        // Training and hold-out accuracy alike: the share of right calls among judged ones.
        cells[1] = sharePercentText(m.trainRight, m.trainCalls);
        for (const std::string& cell : cells) {
            text += cell + "\t";
        }
        text += probabilityText(m.trainPValue) + "\t" + integerText(m.holdout.right) + "/" +
                integerText(m.holdout.calls) + "\t" +
                sharePercentText(m.holdout.right, m.holdout.calls) + "\t" +
                probabilityText(m.holdout.pValue) + "\n";
    }
    const MiningSummary& s = result.summary;
    if (!result.top.empty()) {
        text += "留出期好于随机 " + integerText(s.beatChance) + " 个（随机约 " +
                fixed("%.1f", s.beatChanceExpected) + " 个）\n";
    }
    return text + s.verdict + "\n";
}

}  // namespace strikeout
