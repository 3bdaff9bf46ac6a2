#pragma once
// Sorting a result list by one column (a click on its header): whole rows move, each with its
// check box. UI thread only.

#include <QString>

#include "core/prediction/column_sort.h"

class QAbstractItemView;

namespace strikeout {

// Sorts the rows of `list` by `column` and returns the status text (sortStatusText). keyType is
// the code of a SortKey: 3 integer, 6 real, 8 date-time, 10 text; any other code gives
// "排序类型不对". A list that is not a table of rows (a QTableWidget) gives
// "该超级列表框不是报表类型".
QString sortListByColumn(QAbstractItemView* list, int column, bool ascending = true,
                         bool caseSensitive = false, int keyType = static_cast<int>(SortKey::Text));

}  // namespace strikeout
