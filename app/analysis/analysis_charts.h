#pragma once
// The charts of the analysis page, built from what the core worked out. UI thread only; the
// caller owns the chart returned.

#include <QtCharts/QChart>

#include "core/analysis/library_chance.h"
#include "core/analysis/strategy_backtest.h"
#include "core/analysis/strategy_money.h"
#include "core/common/game_rules.h"

namespace strikeout {

// Bars: the library's accuracies; line: the formulas expected per bin by chance.
QChart* libraryChart(const LibraryChance& chance, const Game& game = kShuangseqiu);

// "2826 条红球公式，随机猜对 81.82%；扣除碰巧之后仍显著好于随机（q<0.05）的 3 条".
QString librarySummaryText(const LibraryChance& chance, const Game& game = kShuangseqiu);

// The moving accuracy of red and blue calls, each with its chance line.
QChart* formulaChart(const FormulaOverTime& over, int window, const Game& game = kShuangseqiu);

// Bars: wrong kills per target, oldest left; line: the wrong kills expected by chance. About
// `labels` issues are named under the bars (fewer when the chart is narrow).
QChart* strategyChart(const StrategyResult& result, int labels = 6);

// Lines over the replayed targets, oldest left: the money spent, the money won and the money as
// many random tickets win on average, each added up from the first target on.
// About `labels` issues are named under the lines.
QChart* moneyChart(const std::vector<MoneyPoint>& points, int labels = 3);

// The middle 90 % of what chance wins (the same tickets against random draws), up to one point
// of a money chart.
struct MoneyBand {
    double low = 0;
    double high = 0;
};
// The same with, shaded, the band of chance at each point (`band` as long as `points`).
QChart* moneyChart(const std::vector<MoneyPoint>& points, const std::vector<MoneyBand>& band,
                   int labels = 3);

// Bars: how often each number came up; line: how often by chance.
QChart* frequencyChart(const NumberFrequency& frequency, Ball ball,
                       const Game& game = kShuangseqiu);

}  // namespace strikeout
