#pragma once
// Back-test results as text for the command line: one readable line, or a JSON object. The
// wording lives here, beside the back-test, so every front end says the same.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/common/result.h"

namespace strikeout {

// "<formula>\t红球 准确率 81.25 最高连错 3 …\t蓝球 准确率 94 …", or
// "<formula>\t公式错误：<reason>".
// `redExtra` and `blueExtra`, when given, end the red and the blue part.
std::string backtestLine(std::string_view formula, const Result<BacktestResult>& result,
                         std::string_view redExtra = {}, std::string_view blueExtra = {});
// The same line appended to `out`.
void appendBacktestLine(std::string& out, std::string_view formula,
                        const Result<BacktestResult>& result, std::string_view redExtra = {},
                        std::string_view blueExtra = {});

// {"formula": …, "red": {…}, "blue": {…}} or {"formula": …, "error": …}.
// `redFields` and `blueFields` (", \"name\": value" pairs), when given, end the red and the
// blue object.
std::string backtestJson(std::string_view formula, const Result<BacktestResult>& result,
                         std::string_view redFields = {}, std::string_view blueFields = {});

// The cells "加入后" and "加入后准确率" of a forward record: the calls judged since the formula
// was added, and their exact accuracy in percent with two decimals ("93.74"); "—" for a record
// that is unknown (none), and for the accuracy of no calls.
inline constexpr std::string_view kForwardCallsTitle = "加入后";
inline constexpr std::string_view kForwardAccuracyTitle = "加入后准确率";
std::string forwardCallsText(const std::optional<CallCounts>& forward);
std::string forwardAccuracyText(const std::optional<CallCounts>& forward);
// The forward record of one colour of a result; none when its issue is unknown.
std::optional<CallCounts> forwardOf(const BacktestResult& result, bool blue);

// The JSON array of many such objects, one a line.
std::string backtestJsonArray(const std::vector<std::string>& objects);

// The report of many formulas: the JSON array, or one line each. formulas[i] gave results[i].
std::string backtestReport(const std::vector<std::string>& formulas,
                           const std::vector<Result<BacktestResult>>& results, bool json);

}  // namespace strikeout
