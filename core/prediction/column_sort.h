#pragma once
// The column sort of a report-style list: rows reordered by one column's texts, read as text,
// numbers or date-times. The order is that of repeatedly picking the smallest (ascending) or
// largest (descending) remaining key, where among keys that count as equal the one standing
// last wins; so equal keys come out in the reverse of their order before the sort.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strikeout {

enum class SortStatus { NotReport, BadColumn, BadKeyType, Sorted };

// "该超级列表框不是报表类型", "错误的列索引", "排序类型不对", "排序完成".
std::string_view sortStatusText(SortStatus status);

// How the keys are read, with the list's code for each: integer (3) and real (6) are both
// compared as numbers, equal within 1e-7; date-time (8); text (10), upper-cased first unless
// case-sensitive.
enum class SortKey { Integer = 3, Real = 6, DateTime = 8, Text = 10 };

// The key type of a code; nullopt for a code that names none.
std::optional<SortKey> sortKeyOfCode(int code);

struct SortOptions {
    bool ascending = true;
    bool caseSensitive = false;
    SortKey keyType = SortKey::Text;
};

// The refusals, in the order they are checked: not a report list, a column outside 0..count-1,
// an unknown key type (none); Sorted when the sort may go ahead.
SortStatus checkSortRequest(bool isReport, int column, int columnCount,
                            std::optional<SortKey> keyType);

// Former row indexes in their new order, for keys that passed checkSortRequest.
std::vector<std::size_t> sortedOrder(const std::vector<std::string>& keys,
                                     const SortOptions& options);

// A date-time text as seconds from 0001-01-01, clamped to 100-01-01 .. 9999-12-31 (a text that
// is no date-time reads as 100-01-01). Accepts year-month-day with "-", "/" or "." and an
// optional time h:m[:s].
long long dateTimeKey(std::string_view text);

using TableCells = std::vector<std::vector<std::string>>;  // rows of cell texts

// Sorts the rows of a whole table by one column; the table is unchanged when refused.
SortStatus sortTable(TableCells& rows, bool isReport, int columnCount, int column,
                     const SortOptions& options);

}  // namespace strikeout
