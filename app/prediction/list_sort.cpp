#include "app/prediction/list_sort.h"

#include <QTableWidget>

#include "app/prediction/result_list.h"

namespace strikeout {

QString 超级列表框排序(QWidget* /*window*/, QAbstractItemView* list, int column, bool ascending,
                       bool caseSensitive, int keyType) {
    auto* table = qobject_cast<QTableWidget*>(list);
    const int columnCount = table != nullptr ? table->columnCount() : 0;
    TableCells cells;
    if (table != nullptr) {
        for (int row = 0; row < table->rowCount(); ++row) {
            cells.push_back(rowCells(table, row));
        }
    }
    const SortStatus status = sortTable(cells, table != nullptr, columnCount, column,
                                        SortOptions{ascending, caseSensitive, keyType});
    if (status == SortStatus::Sorted) {
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int c = 0; c < columnCount; ++c) {
                const QString text = QString::fromStdString(
                    cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]);
                if (QTableWidgetItem* item = table->item(row, c)) {
                    item->setText(text);
                } else {
                    table->setItem(row, c, new QTableWidgetItem(text));
                }
            }
        }
    }
    const std::string_view text = sortStatusText(status);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace strikeout
