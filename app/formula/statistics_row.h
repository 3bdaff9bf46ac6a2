#pragma once
// A row of the result lists 超级列表框2 and 超级列表框_单条验证: the formula, its kind's name
// (杀号, 杀尾, 定胆), then its red accuracy, longest wrong, longest right, current wrong and
// current right, as number texts.

#include <QStringList>

#include "core/backtest/backtest.h"

class QTreeWidgetItem;

namespace strikeout {

QStringList statisticsRowTexts(const BacktestResult& result);

// A row of the library list 超级列表框2: statisticsRowTexts, then the red forward record's
// "加入后" (calls judged since the formula was added) and "加入后准确率" (their exact accuracy,
// two decimals), "—" where unknown.
QStringList libraryRowTexts(const BacktestResult& result);

// A row that keeps the result it shows, so the formula can be stored as it was verified; it
// starts ticked.
QTreeWidgetItem* verifiedRow(BacktestResult result);

// The result a verifiedRow keeps; null for any other row.
const BacktestResult* verifiedResult(const QTreeWidgetItem& row);

}  // namespace strikeout
