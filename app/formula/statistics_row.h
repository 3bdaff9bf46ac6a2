#pragma once
// A row of the result lists 超级列表框2 and 超级列表框_单条验证: the formula, then its red
// accuracy, longest wrong, longest right, current wrong and current right, as number texts.

#include <QStringList>
#include <optional>

#include "core/backtest/backtest.h"
#include "core/db/verified_formula.h"

class QTreeWidgetItem;

namespace strikeout {

QStringList statisticsRowTexts(const BacktestResult& result);

// The list row read back for the add; nullopt when a statistics cell is not a number.
std::optional<VerifiedFormula> verifiedFormulaFromRow(const QTreeWidgetItem& row);

}  // namespace strikeout
