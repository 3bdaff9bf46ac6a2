/*
 * Runs the hotcold command through runCommand against temporary databases and checks its output,
 * one "number,count" line per number: hottest first for 热 and coldest first for 冷. blueDraws
 * overwrites the blues of ten sample draws so each value has a different count and the order
 * cannot be ambiguous. Positions, kinds and take counts that are not offered are usage errors
 * (exit 2, nothing on stdout), and a database file that does not exist gives exit 1. For 大乐透 the
 * expected output is derived from the real history itself by counting the second back number.
 */
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// Blue comes up as 9 four times, 3 three times, 5 twice and 7 once.
std::vector<Draw> blueDraws() {
    // The blues are assigned in order: 3 three times, 5 twice, 7 once and 9 four times, so no two
    // values share a count.
    const int blues[] = {3, 5, 3, 7, 5, 3, 9, 9, 9, 9};
    std::vector<Draw> draws = testing::sampleDraws(10, 2025001);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        draws[i].blue = blues[i];
    }
    return draws;
}

TEST(HotColdCommand, PrintsNumberAndCountInThePagesOrder) {
    testing::TempDatabase temp(blueDraws());
    auto hot = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "hotcold", "--position", "蓝",
                           "--kind", "热", "--take", "5"});
    ASSERT_EQ(hot.exitCode, 0) << hot.err;
    // --take 5 with only four distinct blues prints all four; cold without --take lists the same
    // four reversed.
    EXPECT_EQ(hot.out, "9,4\n3,3\n5,2\n7,1\n");
    auto cold = runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "hotcold", "--position", "蓝", "--kind", "冷"});
    ASSERT_EQ(cold.exitCode, 0) << cold.err;
    EXPECT_EQ(cold.out, "7,1\n5,2\n3,3\n9,4\n");
}

TEST(HotColdCommand, RefusesChoicesItDoesNotOffer) {
    testing::TempDatabase temp(blueDraws());
    // A word that is no position, an SQL-looking string, an unknown kind and --take 7 are each
    // refused, with nothing written to stdout.
    const std::vector<std::string> refusedChoices[] = {
        {"--position", "期号", "--kind", "冷"},
        {"--position", "蓝) FROM gs --", "--kind", "冷"},
        {"--position", "蓝", "--kind", "温"},
        {"--position", "蓝", "--kind", "冷", "--take", "7"},
    };
    for (const auto& choice : refusedChoices) {
        std::vector<std::string> arguments{STRIKEOUT_CLI, "--db", temp.path(), "hotcold"};
        arguments.insert(arguments.end(), choice.begin(), choice.end());
        auto refused = runCommand(arguments);
        EXPECT_EQ(refused.exitCode, 2) << choice[1] << ' ' << choice[3];
        EXPECT_TRUE(refused.out.empty());
    }
    // A path that does not exist is a user error (1), not a usage error (2).
    auto noDatabase = runCommand({STRIKEOUT_CLI, "--db", (temp.folder() / "none.db").string(),
                                  "hotcold", "--position", "蓝", "--kind", "冷"});
    EXPECT_EQ(noDatabase.exitCode, 1);
}

// On a 大乐透 database the positions are its names: 后2 counts the second back number, and a
// name of the first game is a usage error naming the game's own.
TEST(HotColdCommand, TakesTheDatabasesGamesPositions) {
    const std::vector<Draw> draws = testing::realDaletouHistory();
    testing::TempDatabase temp(draws, kDaletou);
    // std::map keeps the numbers in ascending order, which decides ties once the pairs are sorted.
    std::map<int, int> secondBack;
    for (const Draw& draw : draws) {
        ++secondBack[draw.blue2];
    }
    auto cold = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "hotcold", "--position", "后2",
                            "--kind", "冷", "--take", "5"});
    ASSERT_EQ(cold.exitCode, 0) << cold.err;
    // Sorting (count, number) pairs puts the least count first and breaks ties by the smaller
    // number, so the expected text assumes the command orders ties the same way.
    std::vector<std::pair<int, int>> byCount;  // (count, number): the least first
    for (const auto& [number, count] : secondBack) {
        byCount.emplace_back(count, number);
    }
    std::sort(byCount.begin(), byCount.end());
    std::string expected;
    // byCount must hold at least five entries, because it is indexed up to 4 here.
    for (std::size_t i = 0; i < 5; ++i) {
        expected +=
            std::to_string(byCount[i].second) + "," + std::to_string(byCount[i].first) + "\n";
    }
    EXPECT_EQ(cold.out, expected);

    auto refused = runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "hotcold", "--position", "蓝", "--kind", "冷"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.empty());
    // Besides refusing 蓝, the error lists the positions this game does offer.
    EXPECT_NE(refused.err.find("大乐透没有球位“蓝”，可选 后1、后2、前1、前2、前3、前4、前5"),
              std::string::npos)
        << refused.err;
}

}  // namespace
}  // namespace strikeout
