#pragma once
// 超级列表框_公式结果: a report-style list with a check box in front of each row. These helpers
// are the list operations the pages use (append a row, read and set cells and check states).
// UI thread only.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "core/calls/call_rule.h"

class QTableWidget;

namespace strikeout {

// Columns "公式", "准确率", "最高连错", "最高连对", "当前连错", "当前连对" (widths 280 and
// 70), then the forward record's "加入后" and "加入后准确率"; grid lines, full-row single
// selection, clickable headers, cells not editable; the headers' tips are those of a search on
// the page of this colour.
void setUpResultList(QTableWidget* list, Ball ball);

// Titles the accuracy column for what a search in this blue mode lists (none: red).
void showAccuracyTitle(QTableWidget* list, Ball ball, std::optional<BlueMode> mode);

// Appends an unchecked row; cells beyond the last column are dropped, missing ones stay empty.
void appendResultRow(QTableWidget* list, const std::vector<std::string>& cells);

bool isRowChecked(const QTableWidget* list, int row);
void setRowChecked(QTableWidget* list, int row, bool checked);

// The cell texts of one row that a formula list file holds: the first six columns.
std::vector<std::string> rowCells(const QTableWidget* list, int row);
QString cellText(const QTableWidget* list, int row, int column);

}  // namespace strikeout
