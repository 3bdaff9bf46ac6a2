/*
 * Turns a RunStatistics record into the texts the front ends show: five number cells in list
 * order, a list row led by the formula, a line of names and values, and JSON object members.
 * statisticsCells feeds both the row and the JSON form, while the line form writes straight into a
 * caller's string.
 */
#include "core/common/run_statistics.h"

#include <charconv>

#include "core/common/number_text.h"

namespace strikeout {

std::array<std::string, 5> statisticsCells(const RunStatistics& statistics) {
    return {realText(statistics.accuracy), integerText(statistics.longestWrong),
            integerText(statistics.longestRight), integerText(statistics.currentWrong),
            integerText(statistics.currentRight)};
}

std::array<std::string, 6> statisticsRow(std::string_view formula,
                                         const RunStatistics& statistics) {
    const auto cells = statisticsCells(statistics);
    return {std::string(formula), cells[0], cells[1], cells[2], cells[3], cells[4]};
}

std::string statisticsText(const RunStatistics& statistics) {
    std::string text;
    appendStatisticsText(text, statistics);
    return text;
}

void appendStatisticsText(std::string& out, const RunStatistics& statistics) {
    out += kStatisticsNames[0];
    out += ' ';
    appendRealText(out, statistics.accuracy);
    const int counts[] = {statistics.longestWrong, statistics.longestRight, statistics.currentWrong,
                          statistics.currentRight};
    for (std::size_t i = 0; i < 4; ++i) {
        out += ' ';
        out += kStatisticsNames[i + 1];
        out += ' ';
        char digits[16];
        // An int needs at most 11 characters, so to_chars always fits the 16-byte buffer, and the
        // ptr it returns marks the end of the digits to append.
        out.append(digits, std::to_chars(digits, digits + sizeof digits, counts[i]).ptr);
    }
}

std::string statisticsJsonMembers(const RunStatistics& statistics) {
    const auto cells = statisticsCells(statistics);
    std::string json;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Only the first member goes without a leading comma, giving "accuracy": 81.25,
        // "longest_wrong": 3 and so on.
        json += (i == 0 ? "\"" : ", \"") + std::string(kStatisticsJsonNames[i]) + "\": " + cells[i];
    }
    return json;
}

}  // namespace strikeout
