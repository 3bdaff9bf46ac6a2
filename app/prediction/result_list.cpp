/*
 * Builds and reads the formula result table: setUpResultList fixes the eight columns with their
 * titles, widths, tips and row behaviour, and the other helpers append rows, read or set the check
 * box kept in column 0, and read cells back as text. The accuracy and current-run headers get text
 * for the page's ball rather than the generic column tip. rowCells reads only the first six
 * columns, so the two forward-record columns never reach a list file. showAccuracyTitle needs the
 * header items that setUpResultList creates.
 */
#include "app/prediction/result_list.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <string_view>

#include "app/jobs/column_tips.h"
#include "core/backtest/backtest_report.h"
#include "core/common/run_statistics.h"
#include "core/prediction/search_columns.h"

namespace strikeout {
namespace {

// One column's header title and its width in pixels; the array order below is the column order.
struct Column {
    std::string_view title;
    int width;
};
// The index constants below depend on this order: the first statistics name lands at index 1
// (accuracy), and the fourth and fifth at 4 and 5 (current wrong and current right).
constexpr std::array<Column, 8> kColumns = {{
    {"公式", 280},
    {kStatisticsNames[0], 70},
    {kStatisticsNames[1], 70},
    {kStatisticsNames[2], 70},
    {kStatisticsNames[3], 70},
    {kStatisticsNames[4], 70},
    {kForwardCallsTitle, 50},
    {kForwardAccuracyTitle, 84},
}};

// The columns a formula list file holds: the formula and its five statistics.
constexpr int kListFileColumns = 6;
constexpr int kAccuracyColumn = 1;
constexpr int kCurrentWrongColumn = 4;
constexpr int kCurrentRightColumn = 5;

}  // namespace

void setUpResultList(QTableWidget* list, Ball ball) {
    list->setColumnCount(static_cast<int>(kColumns.size()));
    QStringList titles;
    for (const Column& column : kColumns) {
        titles << QString::fromUtf8(column.title.data(),
                                    static_cast<qsizetype>(column.title.size()));
    }
    list->setHorizontalHeaderLabels(titles);
    // Every header first gets the generic tip for its title; the current-run and accuracy headers
    // are overwritten afterwards, so this loop has to come before those calls.
    for (int i = 0; i < list->columnCount(); ++i) {
        list->horizontalHeaderItem(i)->setToolTip(columnTip(titles[i]));
    }
    // The current runs are counted within the search's look-back window only.
    list->horizontalHeaderItem(kCurrentWrongColumn)
        ->setToolTip(QString::fromStdString(currentRunColumnTip(ball, RunKind::Wrong)));
    list->horizontalHeaderItem(kCurrentRightColumn)
        ->setToolTip(QString::fromStdString(currentRunColumnTip(ball, RunKind::Right)));
    // Red has no blue mode, so it gets nullopt; blue starts titled for single-number mode, and the
    // page can retitle it later through showAccuracyTitle.
    showAccuracyTitle(list, ball,
                      ball == Ball::Blue ? std::optional(BlueMode::SingleNumber) : std::nullopt);
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
        list->setColumnWidth(i, kColumns[static_cast<std::size_t>(i)].width);
    }
    list->verticalHeader()->hide();
    // Report rows are one text line high, so the list shows as many results as it can.
    list->verticalHeader()->setMinimumSectionSize(1);
    // The row height is one line of the list's font plus 4 pixels; the minimum of 1 keeps the
    // style's larger default minimum from overriding it.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setSectionsClickable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
}

void showAccuracyTitle(QTableWidget* list, Ball ball, std::optional<BlueMode> mode) {
    const std::string_view title = accuracyColumnTitle(ball, mode);
    QTableWidgetItem* header = list->horizontalHeaderItem(kAccuracyColumn);
    header->setText(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    header->setToolTip(QString::fromStdString(accuracyColumnTip(ball, mode)));
}

void appendResultRow(QTableWidget* list, const std::vector<std::string>& cells) {
    const int row = list->rowCount();
    list->insertRow(row);
    for (int column = 0; column < list->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        // The loop runs over the table's columns, not over the cells. For example, the six cells
        // of a list file row fill columns 0 to 5 and leave the two forward columns blank.
        auto* item =
            new QTableWidgetItem(index < cells.size() ? QString::fromStdString(cells[index]) : "");
        // Only column 0 carries a check box, and isRowChecked and setRowChecked read and write
        // that box.
        if (column == 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list->setItem(row, column, item);
    }
}

bool isRowChecked(const QTableWidget* list, int row) {
    const QTableWidgetItem* item = list->item(row, 0);
    // A row with no item in column 0, including a row index out of range, counts as unchecked.
    return item != nullptr && item->checkState() == Qt::Checked;
}

void setRowChecked(QTableWidget* list, int row, bool checked) {
    if (QTableWidgetItem* item = list->item(row, 0)) {
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

QString cellText(const QTableWidget* list, int row, int column) {
    const QTableWidgetItem* item = list->item(row, column);
    return item != nullptr ? item->text() : QString();
}

std::vector<std::string> rowCells(const QTableWidget* list, int row) {
    std::vector<std::string> cells;
    // Taking the smaller count keeps the loop inside a table that has fewer than six columns.
    for (int column = 0; column < std::min(list->columnCount(), kListFileColumns); ++column) {
        cells.push_back(cellText(list, row, column).toStdString());
    }
    return cells;
}

}  // namespace strikeout
