#include "app/formula/statistics_row.h"

#include <QTreeWidgetItem>

#include "core/backtest/backtest_report.h"
#include "core/common/formula_kind.h"
#include "core/common/run_statistics.h"

namespace strikeout {
namespace {

class VerifiedRow final : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    explicit VerifiedRow(BacktestResult result)
        : QTreeWidgetItem(statisticsRowTexts(result), kType), result_(std::move(result)) {
        // Ticked: 添加公式 stores it unless the player unticks it.
        setCheckState(0, Qt::Checked);
    }

    const BacktestResult& result() const { return result_; }

private:
    BacktestResult result_;
};

}  // namespace

QStringList statisticsRowTexts(const BacktestResult& result) {
    QStringList texts;
    for (const std::string& cell : statisticsRow(result.formula, result.red)) {
        texts << QString::fromStdString(cell);
    }
    const std::string_view kind = kindName(result.kind);
    texts.insert(1, QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())));
    return texts;
}

QStringList libraryRowTexts(const BacktestResult& result) {
    QStringList texts = statisticsRowTexts(result);
    const auto forward = forwardOf(result, false);
    texts << QString::fromStdString(forwardCallsText(forward))
          << QString::fromStdString(forwardAccuracyText(forward));
    return texts;
}

QTreeWidgetItem* verifiedRow(BacktestResult result) {
    return new VerifiedRow(std::move(result));
}

const BacktestResult* verifiedResult(const QTreeWidgetItem& row) {
    if (row.type() != VerifiedRow::kType) {
        return nullptr;
    }
    return &static_cast<const VerifiedRow&>(row).result();
}

}  // namespace strikeout
