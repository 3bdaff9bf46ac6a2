#include "core/analysis/strategy_report.h"

#include <cstdio>

#include "core/common/json_text.h"
#include "core/common/number_text.h"

namespace strikeout {
namespace {

bool keysAreNumbers(const StrategyResult& result) {
    return result.ball == Ball::Red || result.blueMode == BlueMode::SingleNumber ||
           !result.blueMode;
}

std::string keysJson(const StrategyResult& result, const std::vector<int>& keys) {
    std::string json = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string text = killText(result.ball, result.blueMode, keys[i]);
        json += (i == 0 ? "" : ", ") + (keysAreNumbers(result) ? text : jsonString(text));
    }
    return json + "]";
}

std::string keysText(const StrategyResult& result, const std::vector<int>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        text += (i == 0 ? "" : ",") + killText(result.ball, result.blueMode, keys[i]);
    }
    return text.empty() ? "-" : text;
}

std::string optionalJson(const std::optional<double>& value) {
    return value ? realText(*value) : "null";
}

std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

std::string strategyJson(const StrategyResult& result) {
    std::string json = "{\"targets\": [";
    for (std::size_t i = 0; i < result.targets.size(); ++i) {
        const StrategyTarget& t = result.targets[i];
        json += std::string(i == 0 ? "\n  " : ",\n  ") + "{\"issue\": " + jsonString(t.issue) +
                ", \"candidates\": " + integerText(t.candidates) +
                ", \"passed\": " + integerText(t.passed) +
                ", \"killed\": " + keysJson(result, t.killed) +
                ", \"wrong\": " + keysJson(result, t.wrong) +
                ", \"expected_wrong\": " + realText(t.expectedWrong) + "}";
    }
    const StrategySummary& s = result.summary;
    json += std::string(result.targets.empty() ? "" : "\n") + "], \"summary\": {" +
            "\"targets\": " + integerText(s.targets) + ", \"skipped\": " + integerText(s.skipped) +
            ", \"killed\": " + integerText(s.killed) + ", \"wrong\": " + integerText(s.wrong) +
            ", \"expected_wrong\": " + realText(s.expectedWrong) +
            ", \"kill_accuracy\": " + optionalJson(s.killAccuracy) +
            ", \"chance_accuracy\": " + optionalJson(s.chanceAccuracy) +
            ", \"p_value\": " + realText(s.pValue) +
            ", \"all_survived\": " + realText(s.allSurvived) +
            ", \"all_survived_chance\": " + realText(s.allSurvivedChance) +
            ", \"verdict\": " + jsonString(s.verdict) + "}}\n";
    return json;
}

std::string strategyLines(const StrategyResult& result) {
    std::string text;
    for (const StrategyTarget& t : result.targets) {
        text += t.issue + "\t候选 " + integerText(t.candidates) + "\t通过 " +
                integerText(t.passed) + "\t杀 " + keysText(result, t.killed) + "\t错杀 " +
                keysText(result, t.wrong) + "\t随机错杀 " + twoDecimals(t.expectedWrong) + "\n";
    }
    return text + result.summary.verdict + "\n";
}

}  // namespace strikeout
