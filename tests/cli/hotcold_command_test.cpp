#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// Blue comes up as 9 four times, 3 three times, 5 twice and 7 once.
std::vector<Draw> blueDraws() {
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
    EXPECT_EQ(hot.out, "9,4\n3,3\n5,2\n7,1\n");
    auto cold = runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "hotcold", "--position", "蓝", "--kind", "冷"});
    ASSERT_EQ(cold.exitCode, 0) << cold.err;
    EXPECT_EQ(cold.out, "7,1\n5,2\n3,3\n9,4\n");
}

TEST(HotColdCommand, RefusesChoicesItDoesNotOffer) {
    testing::TempDatabase temp(blueDraws());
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
    auto noDatabase = runCommand({STRIKEOUT_CLI, "--db", (temp.folder() / "none.db").string(),
                                  "hotcold", "--position", "蓝", "--kind", "冷"});
    EXPECT_EQ(noDatabase.exitCode, 1);
}

}  // namespace
}  // namespace strikeout
