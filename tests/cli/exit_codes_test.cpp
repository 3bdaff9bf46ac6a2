// What the commands say, and with which exit code, when an option is out of bounds or nothing
// can be computed.

#include <gtest/gtest.h>

#include "tests/prediction/prediction_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

TEST(ExitCodes, OptionsOutOfBoundsAreUsageErrorsThatNameTheBounds) {
    testing::TempDatabase temp(testing::plainDraws(12));
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        // Each of these once ran out of memory or printed a 300-digit bound.
        {{"mine", "--leaves", "2", "--count", "10", "--top", "500000000"},
         "--top: '500000000' 不是 1 到 100000 的整数"},
        {{"mine", "--leaves", "2", "--count", "10", "--threads", "2000000000"},
         "--threads: '2000000000' 不是 0 到 1024 的整数"},
        {{"mine", "--leaves", "2", "--count", "10", "--threads", "-1"},
         "--threads: '-1' 不是 0 到 1024 的整数"},
        {{"mine", "--leaves", "2", "--count", "0"}, "--count: '0' 不是 1 到 1000000000000 的整数"},
        {{"mine", "--leaves", "13", "--count", "10"}, "--leaves: '13' 不是 1 到 12 的整数"},
        {{"strategy", "--count", "2", "--targets", "0"},
         "--targets: '0' 不是 1 到 1000000000 的整数"},
        {{"strategy", "--count", "2", "--kill-at", "1.5"},
         "--kill-at: '1.5' 不是 1 到 1000000000 的整数"},
        {{"strategy", "--count", "2", "--threads", "5000"},
         "--threads: '5000' 不是 0 到 1024 的整数"},
        // The search refuses what is no number; so does the strategy, which runs it.
        {{"strategy", "--count", "2", "--accuracy", "nan"},
         "--accuracy 和 --longest-value 必须是数"},
        {{"strategy", "--count", "2", "--longest-value", "x"},
         "--accuracy 和 --longest-value 必须是数"},
        {{"search", "--issue", "2020012", "--count", "2", "--accuracy", "nan"},
         "--accuracy 和 --longest-value 必须是数"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {STRIKEOUT_CLI, "--db", temp.path()};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const auto result = runCommand(arguments);
        EXPECT_EQ(result.exitCode, 2) << c.error << '\n' << result.err;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ExitCodes, ComputeSaysWhyAFormulaMakesNoCall) {
    testing::TempDatabase temp(testing::plainDraws(12));
    const std::string db = temp.path();

    // An issue that is not stored gives nothing at all, as search refuses it.
    auto result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2099001", "20"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--issue：2099001 不是开奖记录中的一期（2020001 到 2020012）"),
              std::string::npos)
        << result.err;

    // The formulas that call are computed; each that does not is named with its reason.
    result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2020002", "红6*6", "1/0",
                         "蓝[5]", "20"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "3,20,\n");
    EXPECT_NE(result.err.find("strikeout-cli: 1/0\t公式错误："), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("strikeout-cli: 蓝[5]\t公式错误：开奖记录的期数不够"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("红6*6"), std::string::npos) << result.err;
}

TEST(ExitCodes, HelpListsTheExitCodes) {
    const auto result = runCommand({STRIKEOUT_CLI, "--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* code :
         {"0 success", "1 a user error", "2 bad usage", "3 nothing was stored"}) {
        EXPECT_NE(result.out.find(code), std::string::npos) << code;
    }
}

}  // namespace
}  // namespace strikeout
