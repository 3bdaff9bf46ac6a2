// strategy --tickets: the real command-line program on a database made from the bundled data.

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::CommandResult;
using testing::runCommand;

// The fixture shares one database across every test in the suite. The CLI's init command builds it
// once, and it is removed with its folder after the last test.
class StrategyMoneyCli : public ::testing::Test {
protected:
    // Runs before any test. If init exits nonzero, the assertion stops setup and prints init's
    // stderr.
    static void SetUpTestSuite() {
        folder_ = testing::makeTempFolder();
        const auto init = runCommand({STRIKEOUT_CLI, "--db", database(), "init"});
        ASSERT_EQ(init.exitCode, 0) << init.err;
    }
    // Deletes the whole temp folder, so the dlt database the last test creates inside it goes too.
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    // The path is rebuilt from folder_ on each call, so it is valid only once SetUpTestSuite has
    // set the folder.
    static std::string database() { return (folder_ / "bundled.db").string(); }
    // strategy with the bundled starter formulas, killing a number called by two of them.
    static CommandResult strategy(std::vector<std::string> words) {
        // The fixed options go in front, so the caller's words are added to this base command,
        // never replacing it. For example, {"--json"} becomes strategy --count 2 --kill-at 2
        // --targets 6 --json.
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", database(), "strategy", "--count", "2",
                                     "--kill-at", "2", "--targets", "6"});
        return runCommand(words);
    }

    // Declared inline static so it needs no definition outside the class. It stays empty until
    // SetUpTestSuite runs.
    static inline std::filesystem::path folder_;
};

// Without the money fields, the JSON is the strategy's JSON as it is without --tickets.
void eraseMoney(nlohmann::json& json) {
    // Removes only the money keys. Any other key that --tickets added would stay, and the later
    // equality check would then fail.
    json["summary"].erase("money");
    for (auto& target : json["targets"]) {
        target.erase("money");
    }
}

// Runs the same strategy twice, once plain and once with tickets. It checks that the summary
// totals equal the sums over targets, and that stripping the money keys gives back the plain JSON.
TEST_F(StrategyMoneyCli, AddsMoneyPerTargetAndInTotalAndChangesNothingElse) {
    const auto plain = strategy({"--json"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto money =
        strategy({"--json", "--tickets", "wheel:3:3", "--blue", "4,16", "--filter", "和值=60-140"});
    ASSERT_EQ(money.exitCode, 0) << money.err;
    auto json = nlohmann::json::parse(money.out);
    const auto total = json["summary"]["money"];
    EXPECT_EQ(total["rule"], "wheel:3:3");
    EXPECT_EQ(total["filters"], nlohmann::json::array({"和值=60-140"}));
    // No --max-tickets was passed, so this is the cap the command reports by default.
    EXPECT_EQ(total["max_tickets"], 100000);
    long long tickets = 0;
    long long won = 0;
    double expected = 0;
    for (const auto& target : json["targets"]) {
        const auto m = target["money"];
        EXPECT_EQ(m["blues"], nlohmann::json::array({4, 16}));
        // Each target's bought reds plus its killed numbers must add up to 33, so the tickets use
        // every red left after the kills.
        EXPECT_EQ(m["reds"].size() + target["killed"].size(), 33U);
        // A ticket costs 2 here, so for example 84 tickets cost 168.
        EXPECT_EQ(m["cost"], 2 * m["tickets"].get<long long>());
        EXPECT_EQ(m["grades"].size(), 7U);
        EXPECT_TRUE(m["unknown_amounts"].is_number());
        tickets += m["tickets"].get<long long>();
        won += m["won"].get<long long>();
        expected += m["expected_by_chance"].get<double>();
    }
    EXPECT_EQ(total["tickets"], tickets);
    EXPECT_EQ(total["won"], won);
    // Compared with a tolerance because the per-target doubles are summed here in a possibly
    // different order than the program uses.
    EXPECT_NEAR(total["expected_by_chance"].get<double>(), expected, 1e-6);
    ASSERT_FALSE(total["wheels"].empty());
    EXPECT_EQ(total["wheels"][0]["verified"], true);
    // rfind starting at position 0 can only match at the start, so a result of 0 means the verdict
    // begins with the spend and win figures.
    EXPECT_EQ(
        total["verdict"].get<std::string>().rfind(
            "花费 " + std::to_string(2 * tickets) + " 元，中奖 " + std::to_string(won) + " 元", 0),
        0U);
    // Beside the total, the band of the same tickets against random draws at the targets.
    EXPECT_EQ(total["band_model"], "random_draws");
    EXPECT_EQ(total["band_runs"], 10000);
    // The band is a two-element array, [low, high], of winnings from the random-draw runs.
    const auto low = total["band"][0].get<long long>();
    const auto high = total["band"][1].get<long long>();
    EXPECT_LE(low, high);
    const double p = total["p_value"].get<double>();
    EXPECT_TRUE(p >= 0 && p <= 1) << p;
    // Another prefix check. The share that follows the last "占 " is not checked.
    EXPECT_EQ(total["band_verdict"].get<std::string>().rfind(
                  "同样的号码遇上随机开奖：90% 的结果在 " + std::to_string(low) + " 到 " +
                      std::to_string(high) + " 元之间，至少赢 " + std::to_string(won) + " 元的占 ",
                  0),
              0U)
        << total["band_verdict"];
    eraseMoney(json);
    // Equality holds only if --tickets changed nothing outside the money keys.
    EXPECT_EQ(json, nlohmann::json::parse(plain.out));

    // The plain lines end in the money verdict.
    const auto lines = strategy({"--tickets", "wheel:3:3", "--blue", "4,16"});
    ASSERT_EQ(lines.exitCode, 0) << lines.err;
    EXPECT_NE(lines.out.find("\t买 "), std::string::npos);
    EXPECT_NE(lines.out.find("；随机买同样多注平均中奖 "), std::string::npos) << lines.out;
    EXPECT_NE(lines.out.find("\n同样的号码遇上随机开奖：90% 的结果在 "), std::string::npos)
        << lines.out;
}

// Every argument set in the list must be a usage error: exit code 2 and nothing on stdout.
TEST_F(StrategyMoneyCli, RefusesWhatCannotMakeTicketsAndTargetsOverTheCap) {
    const std::vector<std::vector<std::string>> usage = {
        {"--tickets", "wheel:7:5"},
        {"--tickets", "some"},
        {"--tickets", "all", "--filter", "和值=9-1"},
        {"--tickets", "all", "--filter", "颜色=1-2"},
        {"--filter", "和值=60-140"},  // no --tickets
        {"--max-tickets", "5"},
        {"--tickets", "all", "--blue", "17"},
        {"--tickets", "all", "--reds", "1-10"},  // a red strategy's reds are the pool
        {"--page", "blue", "--tickets", "all"},  // a blue strategy needs its reds
        {"--page", "blue", "--tickets", "all", "--reds", "1-5"},
        {"--page", "blue", "--tickets", "all", "--reds", "1-10", "--blue", "3"},
    };
    for (const auto& words : usage) {
        // Each case is labelled by its first two words, e.g. "--tickets wheel:7:5", so a failing
        // case can be found. Every entry has at least two words.
        SCOPED_TRACE(words[1] + " " + (words.size() > 2 ? words[2] : ""));
        const auto result = strategy(words);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    // Every combination of the twenty-odd reds a few kills leave is far over the cap.
    const auto over = strategy({"--tickets", "all", "--max-tickets", "1000"});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_NE(over.err.find("期超过每期上限 1,000 注，没有按钱回测：20260"), std::string::npos)
        << over.err;
    // A blue strategy buys its reds with the blues left.
    const auto blue =
        strategy({"--page", "blue", "--tickets", "all", "--reds", "1,4,16,22,26,31,33", "--json"});
    ASSERT_EQ(blue.exitCode, 0) << blue.err;
    const auto json = nlohmann::json::parse(blue.out);
    for (const auto& target : json["targets"]) {
        EXPECT_EQ(target["money"]["reds"], nlohmann::json::array({1, 4, 16, 22, 26, 31, 33}));
        EXPECT_EQ(target["money"]["tickets"], 7 * target["money"]["blues"].size());
    }
}

// Seven reds under 中6保5: one ticket holds every case, bought with each blue left.
TEST_F(StrategyMoneyCli, ABlueStrategyBuysTheOneTicketWheelOfSevenReds) {
    // A 6:5 wheel on seven reds needs a single ticket. Each target's ticket count therefore equals
    // its number of blues left.
    const auto result =
        strategy({"--page", "blue", "--reds", "1-7", "--tickets", "wheel:6:5", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = nlohmann::json::parse(result.out);
    const auto wheels = json["summary"]["money"]["wheels"];
    ASSERT_EQ(wheels.size(), 1U);
    EXPECT_EQ(wheels[0]["numbers"], 7);
    EXPECT_EQ(wheels[0]["size"], 1);
    EXPECT_EQ(wheels[0]["verified"], true);
    for (const auto& target : json["targets"]) {
        EXPECT_EQ(target["money"]["tickets"], target["money"]["blues"].size());
    }
}

// On a 大乐透 database: five front numbers and two back numbers a ticket, 3 元 with 追加, and
// the numbers, wheels and 追加 of its own game.
TEST_F(StrategyMoneyCli, ADaletouStrategyBuysItsOwnTickets) {
    // A second database, for the dlt game, is made in the shared folder so that teardown removes
    // it as well.
    const std::string db = (folder_ / "dlt.db").string();
    const auto init = runCommand({STRIKEOUT_CLI, "--game", "dlt", "--db", db, "init"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    // Works like strategy() but fixes the blue page, four targets and reds 1-7. Each call's words
    // are appended after these.
    auto dlt = [&db](std::vector<std::string> words) {
        words.insert(words.begin(), {STRIKEOUT_CLI, "--db", db, "strategy", "--page", "blue",
                                     "--count", "2", "--targets", "4", "--reds", "1-7"});
        return runCommand(words);
    };
    const auto all = dlt({"--tickets", "all", "--add-on", "--json"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const auto json = nlohmann::json::parse(all.out);
    ASSERT_FALSE(json["targets"].empty());
    for (const auto& target : json["targets"]) {
        const auto& m = target["money"];
        EXPECT_EQ(m["reds"], nlohmann::json::array({1, 2, 3, 4, 5, 6, 7}));
        const auto b = static_cast<long long>(m["blues"].size());
        EXPECT_EQ(m["blues"].size() + target["killed"].size(), 12U);
        // For example, with b = 4 back numbers: 21 * 4 * 3 / 2 = 126 tickets.
        EXPECT_EQ(m["tickets"], 21 * b * (b - 1) / 2);  // C(7,5) fronts, C(b,2) back pairs
        // With --add-on each ticket costs 3, so 126 tickets cost 378.
        EXPECT_EQ(m["cost"], 3 * m["tickets"].get<long long>());
    }
    EXPECT_EQ(json["summary"]["money"]["add_on"], true);

    const auto wheel = dlt({"--tickets", "wheel:5:4", "--json"});
    ASSERT_EQ(wheel.exitCode, 0) << wheel.err;
    const auto wheels = nlohmann::json::parse(wheel.out)["summary"]["money"]["wheels"];
    ASSERT_EQ(wheels.size(), 1U);
    EXPECT_EQ(wheels[0]["guarantee"], "5:4");
    EXPECT_EQ(wheels[0]["verified"], true);

    // Under this game, each of these argument sets must be refused with exit code 2 and no stdout.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--tickets", "wheel:6:5"},
             {"--tickets", "all", "--reds", "1-4"},
             {"--tickets", "all", "--blue", "3,5"},
         }) {
        SCOPED_TRACE(words[1]);
        const auto refused = dlt(words);
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_TRUE(refused.out.empty());
    }
    // Called without the lambda, so no --page is given. The message shows that 13 falls outside
    // the 1–12 range allowed for --blue.
    const auto front = runCommand({STRIKEOUT_CLI, "--db", db, "strategy", "--count", "2",
                                   "--tickets", "all", "--blue", "4,13"});
    EXPECT_EQ(front.exitCode, 2);
    EXPECT_NE(front.err.find("--blue：号码 13 不在 1–12 之内"), std::string::npos) << front.err;
    // 双色球 has no 追加.
    const auto first =
        strategy({"--page", "blue", "--reds", "1-7", "--tickets", "all", "--add-on"});
    EXPECT_EQ(first.exitCode, 2);
    EXPECT_NE(first.err.find("双色球没有追加"), std::string::npos) << first.err;
}

}  // namespace
}  // namespace strikeout
