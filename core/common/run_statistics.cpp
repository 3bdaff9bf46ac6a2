#include "core/common/run_statistics.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/common/number_text.h"

namespace strikeout {

namespace {

// accuracyText appended to `out`, with no text of its own to allocate.
void appendAccuracyText(std::string& out, double accuracy) {
    char buffer[32];
    const int written = std::snprintf(buffer, sizeof buffer, "%.2f", accuracy);
    out.append(buffer, static_cast<std::size_t>(std::clamp(written, 0, 31)));
}

}  // namespace

std::string accuracyText(double accuracy) {
    std::string text;
    appendAccuracyText(text, accuracy);
    return text;
}

std::array<std::string, 5> statisticsCells(const RunStatistics& statistics) {
    return {accuracyText(statistics.accuracy), integerText(statistics.longestWrong),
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
    appendAccuracyText(out, statistics.accuracy);
    const int counts[] = {statistics.longestWrong, statistics.longestRight, statistics.currentWrong,
                          statistics.currentRight};
    for (std::size_t i = 0; i < 4; ++i) {
        out += ' ';
        out += kStatisticsNames[i + 1];
        out += ' ';
        char digits[16];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, counts[i]).ptr);
    }
}

std::string statisticsJsonMembers(const RunStatistics& statistics) {
    auto cells = statisticsCells(statistics);
    cells[0] = realText(statistics.accuracy);  // JSON keeps the number as it always wrote it
    std::string json;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        json += (i == 0 ? "\"" : ", \"") + std::string(kStatisticsJsonNames[i]) + "\": " + cells[i];
    }
    return json;
}

}  // namespace strikeout
