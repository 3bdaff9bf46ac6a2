#include "core/common/run_statistics.h"

#include <gtest/gtest.h>

namespace strikeout {
namespace {

// Distinct values, so a field written in another's place shows.
TEST(RunStatistics, ListCellsPlainTextAndJsonNameEachFieldInTheSameOrder) {
    const RunStatistics s{66.67, 1, 2, 3, 4};
    EXPECT_EQ(statisticsRow("红1+5", s),
              (std::array<std::string, 6>{"红1+5", "66.67", "1", "2", "3", "4"}));
    EXPECT_EQ(statisticsText(s), "准确率 66.67 最高连错 1 最高连对 2 当前连错 3 当前连对 4");
    EXPECT_EQ(statisticsJsonMembers(s),
              "\"accuracy\": 66.67, \"longest_wrong\": 1, \"longest_right\": 2, "
              "\"current_wrong\": 3, \"current_right\": 4");
    EXPECT_EQ(statisticsCells(RunStatistics{94, 0, 16, 0, 0})[0], "94");
}

}  // namespace
}  // namespace strikeout
