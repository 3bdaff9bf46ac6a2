#include "core/common/run_statistics.h"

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
    const auto cells = statisticsCells(statistics);
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        text += (i == 0 ? "" : " ") + std::string(kStatisticsNames[i]) + " " + cells[i];
    }
    return text;
}

std::string statisticsJsonMembers(const RunStatistics& statistics) {
    const auto cells = statisticsCells(statistics);
    std::string json;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        json += (i == 0 ? "\"" : ", \"") + std::string(kStatisticsJsonNames[i]) + "\": " + cells[i];
    }
    return json;
}

}  // namespace strikeout
