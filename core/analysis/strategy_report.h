#pragma once
// The strategy back-test as text for the command line: one line per target and the verdict, or
// {"targets": [...], "summary": {...}}.

#include <string>

#include "core/analysis/strategy_backtest.h"

namespace strikeout {

std::string strategyJson(const StrategyResult& result);

// "<issue>\t候选 C\t通过 P\t杀 3,5,12\t错杀 5\t随机错杀 0.55" a target, then the verdict.
std::string strategyLines(const StrategyResult& result);

}  // namespace strikeout
