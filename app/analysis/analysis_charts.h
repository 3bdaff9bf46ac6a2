#pragma once
// The charts of the analysis page, built from what the core worked out. UI thread only; the
// caller owns the chart returned.

#include <QtCharts/QChart>

#include "core/analysis/library_chance.h"
#include "core/analysis/strategy_backtest.h"

namespace strikeout {

// Bars: the library's accuracies; line: the formulas expected per bin by chance.
QChart* libraryChart(const LibraryChance& chance);

// "2826 条红球公式，随机猜对 81.82%；q<0.05（显著好于随机）的 3 条".
QString librarySummaryText(const LibraryChance& chance);

// The moving accuracy of red and blue calls, each with its chance line.
QChart* formulaChart(const FormulaOverTime& over, int window);

// Bars: wrong kills per target, oldest left; line: the wrong kills expected by chance.
QChart* strategyChart(const StrategyResult& result);

// Bars: how often each number came up; line: how often by chance.
QChart* frequencyChart(const NumberFrequency& frequency, Ball ball);

}  // namespace strikeout
