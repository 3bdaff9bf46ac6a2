#include "core/backtest/backtest_report.h"

#include <cstdio>

#include "core/backtest/backtest_messages.h"
#include "core/common/json_text.h"
#include "core/formula/formula.h"
#include "core/formula/typed_formula.h"

namespace strikeout {
namespace {

std::string runsJson(const RunStatistics& s, std::string_view extra) {
    std::string object = "{";
    object += statisticsJsonMembers(s);
    object += extra;
    object += '}';
    return object;
}

void appendRunsLine(std::string& out, std::string_view ball, const RunStatistics& s,
                    std::string_view extra) {
    out += ball;
    out += ' ';
    appendStatisticsText(out, s);
    out += extra;
}

}  // namespace

std::string backtestLine(std::string_view formula, const Result<BacktestResult>& result,
                         std::string_view redExtra, std::string_view blueExtra) {
    std::string line;
    line.reserve(formula.size() + 192);
    appendBacktestLine(line, formula, result, redExtra, blueExtra);
    return line;
}

void appendBacktestLine(std::string& out, std::string_view formula,
                        const Result<BacktestResult>& result, std::string_view redExtra,
                        std::string_view blueExtra) {
    if (!result) {
        appendTypedFormula(out, formula);
        out += '\t';
        out += backtest_messages::kFormulaError;
        out += result.error();
        return;
    }
    out += result->formula;
    if (result->kind != FormulaKind::Number) {
        out += ' ';  // as a list file writes the kind
        out += kindName(result->kind);
    }
    out += '\t';
    appendRunsLine(out, result->game->words.red, result->red, redExtra);
    out += '\t';
    appendRunsLine(out, result->game->words.blue, result->blue, blueExtra);
}

std::string backtestJson(std::string_view formula, const Result<BacktestResult>& result,
                         std::string_view redFields, std::string_view blueFields) {
    if (!result) {
        return "{\"formula\": " + jsonString(typedFormula(formula)) +
               ", \"error\": " + jsonString(result.error()) + "}";
    }
    return "{\"formula\": " + jsonString(result->formula) + ", \"kind\": \"" +
           std::string(kindWord(result->kind)) + "\"" +
           ", \"red\": " + runsJson(result->red, redFields) +
           ", \"blue\": " + runsJson(result->blue, blueFields) + "}";
}

std::string forwardCallsText(const std::optional<CallCounts>& forward) {
    return forward ? std::to_string(forward->judged) : std::string("—");
}

std::string forwardAccuracyText(const std::optional<CallCounts>& forward) {
    if (!forward || forward->judged <= 0) {
        return "—";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", exactAccuracy(*forward));
    return buffer;
}

std::optional<CallCounts> forwardOf(const BacktestResult& result, bool blue) {
    if (!result.forward.known()) {
        return std::nullopt;
    }
    return blue ? result.forward.blue : result.forward.red;
}

std::string backtestJsonArray(const std::vector<std::string>& objects) {
    if (objects.empty()) {
        return "[]\n";
    }
    std::string out = "[\n";
    for (std::size_t i = 0; i < objects.size(); ++i) {
        out += "  " + objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
    }
    return out + "]\n";
}

std::string backtestReport(const std::vector<std::string>& formulas,
                           const std::vector<Result<BacktestResult>>& results, bool json) {
    std::string out;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < formulas.size() && i < results.size(); ++i) {
        if (json) {
            objects.push_back(backtestJson(formulas[i], results[i]));
        } else {
            out += backtestLine(formulas[i], results[i]) + "\n";
        }
    }
    return json ? backtestJsonArray(objects) : out;
}

}  // namespace strikeout
