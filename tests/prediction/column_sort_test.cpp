/*
 * Checks the column sort. sortTable refuses a bad request with a status and leaves the rows as
 * they were; otherwise it reorders the rows by the key in the chosen column. sortedOrder is held
 * against a plain selection sort that serves as the oracle. Rows come from column(), whose first
 * cell names each row by its input index, so formulas() reads back the order produced. Equal keys
 * come out in reverse of their input order, so sorting the same table twice swaps tied rows back.
 */
#include "core/prediction/column_sort.h"

#include <cmath>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

#include "core/prediction/leading_number.h"

namespace strikeout {
namespace {

// The selection procedure as written for the list: pick the best remaining key, a later key
// winning unless the best so far beats it; the oracle for the faster method.
std::vector<std::size_t> selectionProcedure(const std::vector<std::string>& keys,
                                            const SortOptions& options) {
    // True only when best strictly outranks e, so a tie returns false and the later key takes
    // over. Numbers 1e-7 or less apart tie: 1 and 1.00000005 (gap 5e-8) tie, while 1 and 1.0000002
    // (gap 2e-7) do not.
    auto beats = [&](const std::string& best, const std::string& e) {
        if (options.keyType == SortKey::Integer || options.keyType == SortKey::Real) {
            const double d = leadingNumber(best) - leadingNumber(e);
            return options.ascending ? d < -1e-7 : d > 1e-7;
        }
        if (options.keyType == SortKey::DateTime) {
            return options.ascending ? dateTimeKey(best) < dateTimeKey(e)
                                     : dateTimeKey(best) > dateTimeKey(e);
        }
        std::string b = best;
        std::string x = e;
        if (!options.caseSensitive) {
            // Uppercasing both copies makes b and B tie. The cast to unsigned char keeps toupper
            // defined for bytes above 127, as in UTF-8 text.
            for (auto* s : {&b, &x}) {
                for (char& c : *s) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
        }
        return options.ascending ? b < x : b > x;
    };
    std::vector<std::size_t> remaining(keys.size());
    std::iota(remaining.begin(), remaining.end(), std::size_t{0});
    std::vector<std::size_t> order;
    while (!remaining.empty()) {
        std::size_t best = 0;
        for (std::size_t e = 1; e < remaining.size(); ++e) {
            // Taking e on a tie is what sends equal keys out last-first: for 81.25, 81.25 sorted
            // descending, the second is picked first.
            if (!beats(keys[remaining[best]], keys[remaining[e]])) {
                best = e;
            }
        }
        order.push_back(remaining[best]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return order;
}

// Row i holds the name f<i> in column 0 and its key in column 1, so these tables have two columns
// and column 1 is the key.
TableCells column(std::initializer_list<const char*> keys) {
    TableCells rows;
    int n = 0;
    for (const char* key : keys) {
        rows.push_back({"f" + std::to_string(n++), key});
    }
    return rows;
}

std::vector<std::string> formulas(const TableCells& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(row[0]);
    }
    return out;
}

// Descending, case-insensitive, integer keys, by the field order ascending, caseSensitive, keyType
// used below.
const SortOptions kPageOptions{false, false, SortKey::Integer};

TEST(ColumnSort, RefusesWithItsStatusAndLeavesTheRows) {
    const struct {
        bool report;
        int column;
        int keyType;
        SortStatus status;
        const char* text;
    } cases[] = {
        {false, 1, 3, SortStatus::NotReport, "该超级列表框不是报表类型"},
        {true, -1, 3, SortStatus::BadColumn, "错误的列索引"},
        {true, 2, 3, SortStatus::BadColumn, "错误的列索引"},
        {true, 1, 7, SortStatus::BadKeyType, "排序类型不对"},
        {false, -1, 7, SortStatus::NotReport, "该超级列表框不是报表类型"},
        {true, 1, 8, SortStatus::Sorted, "排序完成"},
    };
    for (const auto& c : cases) {
        TableCells rows = column({"1", "2"});
        // A code that names no key type never reaches sortTable: the request is refused first.
        const std::optional<SortKey> key = sortKeyOfCode(c.keyType);
        // The cases show the report check comes first: a non-report with a bad column and a bad
        // code still gets NotReport.
        const SortStatus status =
            key ? sortTable(rows, c.report, 2, c.column, SortOptions{true, false, *key})
                : checkSortRequest(c.report, c.column, 2, key);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(sortStatusText(status), c.text);
        if (status != SortStatus::Sorted) {
            EXPECT_EQ(rows, column({"1", "2"}));
        }
    }
    TableCells none;
    // With zero columns, index 0 is out of range; with six columns, an empty table still counts as
    // sorted.
    EXPECT_EQ(sortTable(none, true, 0, 0, kPageOptions), SortStatus::BadColumn);
    EXPECT_EQ(sortTable(none, true, 6, 1, kPageOptions), SortStatus::Sorted);
}

TEST(ColumnSort, DescendingByNumberWithEqualKeysReversed) {
    TableCells rows = column({"9", "100", "10"});
    sortTable(rows, true, 2, 1, kPageOptions);
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f1", "f2", "f0"}));

    rows = column({"81.25", "81.25", "90"});
    sortTable(rows, true, 2, 1, kPageOptions);
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f2", "f1", "f0"}));
    // Sorting again reverses the tied pair once more, so f1, f0 becomes f0, f1.
    sortTable(rows, true, 2, 1, kPageOptions);
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f2", "f0", "f1"}));

    rows = column({"abc", "3", "-1"});
    sortTable(rows, true, 2, 1, kPageOptions);
    // abc lands between 3 and -1, as a key of 0 would.
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f1", "f0", "f2"}));

    rows = column({"7"});
    sortTable(rows, true, 2, 1, kPageOptions);
    EXPECT_EQ(rows, column({"7"}));
}

TEST(ColumnSort, TextAndDateKeys) {
    TableCells rows = column({"b", "B", "a"});
    sortTable(rows, true, 2, 1, SortOptions{});
    // a, then B, then b fits an ascending, case-insensitive sort in which B ties b and the later B
    // comes first. Case-sensitive byte order below puts B before a.
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f2", "f1", "f0"}));
    rows = column({"b", "B", "a"});
    sortTable(rows, true, 2, 1, SortOptions{true, true, SortKey::Text});
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f1", "f2", "f0"}));

    rows = column({"2024-03-01", "2023/12/31 23:59:59", "not a date", "0050-01-01"});
    sortTable(rows, true, 2, 1, SortOptions{true, false, SortKey::DateTime});
    EXPECT_EQ(formulas(rows), (std::vector<std::string>{"f3", "f2", "f1", "f0"}));
    // An impossible date such as February 30 gets the same key as text that is no date at all.
    EXPECT_EQ(dateTimeKey("2024-02-30"), dateTimeKey("x"));
    EXPECT_LT(dateTimeKey("2024-02-29"), dateTimeKey("2024-02-29 00:00:01"));
}

TEST(ColumnSort, EqualsTheSelectionProcedure) {
    // The fixed seed keeps the trials repeatable. The lists hold 0 to 11 keys, empty included,
    // drawn from a pool with near-ties around the 1e-7 tolerance, a full-width number, a leading
    // space, both letter cases and two spellings of one date.
    std::mt19937 random(5);
    const char* pool[] = {"1",   "1.00000001", "1.00000005", "1.0000002", "2",  "2.0",
                          "abc", "",           "-3",         "１０",      " 7", "b",
                          "B",   "2024-1-2",   "2024-01-02", "100"};
    for (SortKey keyType : {SortKey::Integer, SortKey::Real, SortKey::DateTime, SortKey::Text}) {
        for (bool ascending : {true, false}) {
            for (bool caseSensitive : {true, false}) {
                for (int trial = 0; trial < 40; ++trial) {
                    std::vector<std::string> keys(random() % 12);
                    for (auto& key : keys) {
                        key = pool[random() % std::size(pool)];
                    }
                    const SortOptions options{ascending, caseSensitive, keyType};
                    ASSERT_EQ(sortedOrder(keys, options), selectionProcedure(keys, options))
                        << static_cast<int>(keyType) << ascending << caseSensitive;
                }
            }
        }
    }
}

}  // namespace
}  // namespace strikeout
