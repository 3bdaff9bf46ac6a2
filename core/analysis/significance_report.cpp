#include "core/analysis/significance_report.h"

#include <cstdio>
#include <optional>

#include "core/analysis/analysis_messages.h"
#include "core/backtest/backtest_report.h"
#include "core/common/number_text.h"

namespace strikeout {
namespace {

std::string fieldsOf(const Significance& s, std::optional<double> q) {
    std::string fields =
        ", \"calls\": " + integerText(s.calls) + ", \"right\": " + integerText(s.right) +
        ", \"chance\": " + realText(s.chance) + ", \"p_value\": " + realText(s.pValue) +
        ", \"longest_right_p\": " + realText(s.longestRightP) +
        ", \"longest_wrong_p\": " + realText(s.longestWrongP);
    if (q) {
        fields += ", \"q_value\": " + realText(*q);
    }
    return fields;
}

std::string percentText(double percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

// Whether so many right calls would be rare under chance.
std::string judgement(double p) {
    return p < 0.05 ? analysis_messages::kBetterThanChance : analysis_messages::kLikeChance;
}

}  // namespace

std::string probabilityText(double p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "p=%.2g", p);
    return buffer;
}

std::string significanceReport(const std::vector<std::string>& formulas,
                               const std::vector<Result<BacktestResult>>& results, bool json,
                               bool qValues) {
    const std::size_t count = std::min(formulas.size(), results.size());
    RunTailTable tails;
    std::vector<std::optional<FormulaSignificance>> significance(count);
    std::vector<double> redP;
    std::vector<double> blueP;
    for (std::size_t i = 0; i < count; ++i) {
        if (results[i]) {
            significance[i] = significanceOf(*results[i], tails);
            redP.push_back(significance[i]->red.pValue);
            blueP.push_back(significance[i]->blue.pValue);
        }
    }
    std::vector<double> redQ;
    std::vector<double> blueQ;
    if (qValues) {
        redQ = benjaminiHochberg(redP);
        blueQ = benjaminiHochberg(blueP);
    }
    std::string out;
    std::vector<std::string> objects;
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::string redExtra;
        std::string blueExtra;
        if (significance[i]) {
            const FormulaSignificance& s = *significance[i];
            std::optional<double> rq;
            std::optional<double> bq;
            if (qValues) {
                rq = redQ[accepted];
                bq = blueQ[accepted];
            }
            ++accepted;
            redExtra = json ? fieldsOf(s.red, rq) : " " + probabilityText(s.red.pValue);
            blueExtra = json ? fieldsOf(s.blue, bq) : " " + probabilityText(s.blue.pValue);
        }
        if (json) {
            objects.push_back(backtestJson(formulas[i], results[i], redExtra, blueExtra));
        } else {
            out += backtestLine(formulas[i], results[i], redExtra, blueExtra) + "\n";
        }
    }
    return json ? backtestJsonArray(objects) : out;
}

std::string significanceStatus(const BacktestResult& result) {
    RunTailTable tails;
    const FormulaSignificance s = significanceOf(result, tails);
    return "红球 " + probabilityText(s.red.pValue) + judgement(s.red.pValue) + "，蓝球 " +
           probabilityText(s.blue.pValue) + judgement(s.blue.pValue) +
           analysis_messages::kChanceRight + percentText(s.red.chance) + " / " +
           percentText(s.blue.chance);
}

}  // namespace strikeout
