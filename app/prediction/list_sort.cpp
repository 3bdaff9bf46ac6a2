#include "app/prediction/list_sort.h"

#include <QTableWidget>

#include "app/prediction/result_list.h"

namespace strikeout {

QString sortListByColumn(QAbstractItemView* list, int column, bool ascending, bool caseSensitive,
                         int keyType) {
    auto* table = qobject_cast<QTableWidget*>(list);
    const int columnCount = table != nullptr ? table->columnCount() : 0;
    const std::optional<SortKey> key = sortKeyOfCode(keyType);
    SortStatus status = checkSortRequest(table != nullptr, column, columnCount, key);
    if (status == SortStatus::Sorted) {
        std::vector<std::string> keys;
        for (int row = 0; row < table->rowCount(); ++row) {
            keys.push_back(cellText(table, row, column).toStdString());
        }
        const auto order = sortedOrder(keys, SortOptions{ascending, caseSensitive, *key});
        // Whole rows move, check box included: a check mark belongs to its formula.
        std::vector<std::vector<QTableWidgetItem*>> rows(order.size());
        for (std::size_t row = 0; row < order.size(); ++row) {
            for (int c = 0; c < columnCount; ++c) {
                rows[row].push_back(table->takeItem(static_cast<int>(row), c));
            }
        }
        for (std::size_t row = 0; row < order.size(); ++row) {
            for (int c = 0; c < columnCount; ++c) {
                table->setItem(static_cast<int>(row), c,
                               rows[order[row]][static_cast<std::size_t>(c)]);
            }
        }
    }
    const std::string_view text = sortStatusText(status);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace strikeout
