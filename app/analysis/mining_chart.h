#pragma once
// The picture of overfitting: each kept formula's training accuracy against its hold-out
// accuracy, with the chance accuracy drawn across both axes. UI thread only; the caller owns
// the chart returned.

#include <QtCharts/QChart>

#include "core/mining/formula_mining.h"

namespace strikeout {

QChart* miningChart(const MiningResult& result, double chanceAccuracy);

}  // namespace strikeout
