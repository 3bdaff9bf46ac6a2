#pragma once
// A formula's statistics over the calls judged for one colour: the accuracy and the longest and
// current runs of wrong and right calls. The one record the back-test computes, the library
// stores, the search lists and the front ends print, with the one way each of them writes it.

#include <array>
#include <string>
#include <string_view>

namespace strikeout {

struct RunStatistics {
    double accuracy = 0;  // red: two decimals (81.25); blue: a whole number (94)
    int longestWrong = 0;
    int longestRight = 0;
    int currentWrong = 0;
    int currentRight = 0;

    bool operator==(const RunStatistics&) const = default;
};

// The five statistics' names as the lists head them, in list order.
inline constexpr std::array<std::string_view, 5> kStatisticsNames = {
    "准确率", "最高连错", "最高连对", "当前连错", "当前连对"};

// Their names in JSON output, in the same order.
inline constexpr std::array<std::string_view, 5> kStatisticsJsonNames = {
    "accuracy", "longest_wrong", "longest_right", "current_wrong", "current_right"};

// The five values as number texts, in list order: "81.25", "3", "9", "0", "2".
std::array<std::string, 5> statisticsCells(const RunStatistics& statistics);

// A list row: the formula, then the five cells.
std::array<std::string, 6> statisticsRow(std::string_view formula, const RunStatistics& statistics);

// Each name followed by its value: "准确率 81.25 最高连错 3 最高连对 9 当前连错 0 当前连对 2".
std::string statisticsText(const RunStatistics& statistics);
// The same appended to `out`, with no text of its own to allocate (a report line at a time).
void appendStatisticsText(std::string& out, const RunStatistics& statistics);

// The members of a JSON object, without its braces:
// "\"accuracy\": 81.25, \"longest_wrong\": 3, …, \"current_right\": 2".
std::string statisticsJsonMembers(const RunStatistics& statistics);

}  // namespace strikeout
