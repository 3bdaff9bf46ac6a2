#pragma once
// Back-test results with their chance counterparts, as text for the command line: the report of
// backtest_report.h with, for each colour, the calls, the right calls, p0, the p-values and
// (over a whole library) the q-value.

#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/significance.h"
#include "core/backtest/backtest.h"
#include "core/common/result.h"

namespace strikeout {

// "p=0.43": a probability in two significant digits.
std::string probabilityText(double p);

// The report of many formulas (formulas[i] gave results[i]): the JSON array, or one line each.
// With `qValues` the red and blue q-values are worked out over the accepted formulas.
std::string significanceReport(const std::vector<std::string>& formulas,
                               const std::vector<Result<BacktestResult>>& results, bool json,
                               bool qValues);

// One formula's line with its red and blue "p=…", for a report written as it goes.
std::string significanceLine(std::string_view formula, const Result<BacktestResult>& result);
// The same line appended to `out`.
void appendSignificanceLine(std::string& out, std::string_view formula,
                            const Result<BacktestResult>& result);

// The red and blue p-values of one back-test in words, for a status line:
// "红球 p=0.43（与随机无显著差别），蓝球 p=0.5（与随机无显著差别）；随机猜对 81.82% / 93.75%".
std::string significanceStatus(const BacktestResult& result);

}  // namespace strikeout
