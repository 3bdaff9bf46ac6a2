#pragma once
// 超级列表框排序: sorts the rows of a report-style list by one column and returns a status text.
// Whole rows move, each with its check box. UI thread only.

#include <QString>

#include "core/prediction/column_sort.h"

class QAbstractItemView;
class QWidget;

namespace strikeout {

// `window` is the page that holds the list. keyType is the code of a SortKey: 3 integer, 6 real,
// 8 date-time, 10 text; any other code gives "排序类型不对". A list that is not a report (a
// QTableWidget) gives "该超级列表框不是报表类型".
QString 超级列表框排序(QWidget* window, QAbstractItemView* list, int column, bool ascending = true,
                       bool caseSensitive = false, int keyType = static_cast<int>(SortKey::Text));

}  // namespace strikeout
