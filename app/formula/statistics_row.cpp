#include "app/formula/statistics_row.h"

#include <QTreeWidgetItem>
#include <limits>

#include "core/common/number_text.h"

namespace strikeout {
namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::optional<int> runCell(const QTreeWidgetItem& row, int column) {
    auto value = parseInteger(row.text(column).toStdString());
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

}  // namespace

QStringList statisticsRowTexts(const BacktestResult& result) {
    const RunStatistics& red = result.red;
    return {text(result.formula),
            text(realText(red.accuracy)),
            text(integerText(red.longestWrong)),
            text(integerText(red.longestRight)),
            text(integerText(red.currentWrong)),
            text(integerText(red.currentRight))};
}

std::optional<VerifiedFormula> verifiedFormulaFromRow(const QTreeWidgetItem& row) {
    auto accuracy = parseReal(row.text(1).toStdString());
    auto longestWrong = runCell(row, 2);
    auto longestRight = runCell(row, 3);
    auto currentWrong = runCell(row, 4);
    auto currentRight = runCell(row, 5);
    if (!accuracy || !longestWrong || !longestRight || !currentWrong || !currentRight) {
        return std::nullopt;
    }
    return VerifiedFormula{row.text(0).toStdString(),
                           *accuracy,
                           *longestWrong,
                           *longestRight,
                           *currentWrong,
                           *currentRight};
}

}  // namespace strikeout
