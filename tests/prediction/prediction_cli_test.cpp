#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/formula_table.h"
#include "tests/prediction/prediction_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

TEST(PredictionCli, StatsPrintsTheTextWithItsLineEnds) {
    auto result = runCommand({STRIKEOUT_CLI, "stats", "--page", "blue", "单,双,单,"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "\r\n本期计算结果共计：3\r\n重复壹：双,\r\n重复贰：单,\r\n");
    result = runCommand({STRIKEOUT_CLI, "stats", "3,3,3,"});
    const std::string head = "本期计算共计：3\r\n重复叁次：3,\r\n\r\n余红球数：32\r\n1,2,4,";
    EXPECT_EQ(result.out.substr(0, head.size()), head);
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "stats", "--page", "green", "1,"}).exitCode, 2);
}

TEST(PredictionCli, ComputeAndSearchOverTheLibrary) {
    testing::TempDatabase temp(testing::plainDraws(12));
    ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"20"}, {"1"}, {"红1%7+19", 81.82, 2, 3}}));
    const std::string db = temp.path();

    auto result = runCommand(
        {STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2020012", "红6*6", "1/0", "20"});
    EXPECT_EQ(result.exitCode, 1);  // 1/0 is rejected, and named on standard error
    EXPECT_EQ(result.out, "3,20,\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--page", "blue", "--issue",
                         "2020012", "--mode", "大小", "蓝+14"});
    EXPECT_EQ(result.out, "大,\n");

    result = runCommand(
        {STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020012", "--count", "2", "--json"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "{\"candidates\": 3, \"passed\": [{\"formula\": \"20\", \"kind\": \"number\", "
              "\"accuracy\": 90, "
              "\"longest_wrong\": 1, \"longest_right\": 5, \"current_wrong\": 0, "
              "\"current_right\": 6, \"forward\": null}, {\"formula\": \"红1 mod 7+19\", "
              "\"kind\": \"number\", \"accuracy\": 81.82, "
              "\"longest_wrong\": 3, \"longest_right\": 2, \"current_wrong\": 0, "
              "\"current_right\": 6, \"forward\": null}], \"messages\": [\"搜索完成\"], "
              "\"message\": \"搜索完成\", "
              "\"expected_by_chance\": 2.00826446281}\n");

    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020003", "--count", "1",
                         "--run", "连错"});
    // The list's header, then the totals and messages.
    EXPECT_EQ(result.out,
              "公式\t准确率\t最高连错\t最高连对\t当前连错\t当前连对\n共:3\n结果:0\n参考期数不足,"
              "搜索中断\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020003", "--count", "1",
                         "--run", "连错", "--json"});
    EXPECT_EQ(result.out,
              "{\"candidates\": 3, \"passed\": [], \"messages\": [\"参考期数不足,搜索中断\"], "
              "\"message\": \"参考期数不足,搜索中断\", \"expected_by_chance\": 0.5454545454545}\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--page", "blue", "--issue",
                         "2020012", "--count", "2", "--json"});
    // Blue looks back over twelve draws; 20 folds to 4, the blue of 2020004.
    EXPECT_EQ(result.out,
              "{\"candidates\": 3, \"passed\": [{\"formula\": \"20\", \"kind\": \"number\", "
              "\"accuracy\": 95, "
              "\"longest_wrong\": 2, \"longest_right\": 4, \"current_wrong\": 0, "
              "\"current_right\": 8, \"forward\": null}, {\"formula\": \"1\", \"kind\": "
              "\"number\", \"accuracy\": 95, "
              "\"longest_wrong\": 2, \"longest_right\": 4, \"current_wrong\": 0, "
              "\"current_right\": 11, \"forward\": null}, {\"formula\": \"红1 mod 7+19\", "
              "\"kind\": \"number\", \"accuracy\": 95, "
              "\"longest_wrong\": 2, \"longest_right\": 4, \"current_wrong\": 0, "
              "\"current_right\": 8, \"forward\": null}], \"messages\": [\"搜索完成\"], "
              "\"message\": \"搜索完成\", "
              "\"expected_by_chance\": 2.63671875}\n");
}

TEST(PredictionCli, SearchKeepsTheFormulasWhoseForwardRecordMeetsTheCriterion) {
    testing::TempDatabase temp(testing::plainDraws(12));
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"20", "1", "红1+红2"}));  // added at 2020012
    // 20 (never among the reds 1..6) and 1 (always among them) were added five draws earlier.
    // Every formula meets the stored criteria (accuracy > -1, longest right run > -1).
    ASSERT_TRUE(temp.db().execute("UPDATE gs SET added_at = '2020007' WHERE 公式 IN ('20', '1')"));
    const std::string db = temp.path();
    ASSERT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "verify-all"}).exitCode, 0);
    const auto candidates = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {
            STRIKEOUT_CLI, "--db",       db,   "search",          "--issue", "2020012", "--count",
            "1",           "--accuracy", "-1", "--longest-value", "-1",      "--json"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto result = runCommand(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return nlohmann::json::parse(result.out)["candidates"].get<int>();
    };
    EXPECT_EQ(candidates({}), 3);
    EXPECT_EQ(candidates({"--forward-min-calls", "5"}), 2);
    EXPECT_EQ(candidates({"--forward-min-calls", "6"}), 0);
    EXPECT_EQ(candidates({"--forward-min-calls", "0"}), 3);
    EXPECT_EQ(candidates({"--forward-accuracy", "90"}), 1);  // 20: 5 right of 5
    EXPECT_EQ(candidates({"--forward-sign", "<", "--forward-accuracy", "90"}), 1);
    EXPECT_EQ(candidates({"--forward-sign", "=", "--forward-accuracy", "100"}), 1);

    auto result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020012", "--count",
                              "1", "--accuracy", "-1", "--run", "连对", "--json"});
    const auto passed = nlohmann::json::parse(result.out)["passed"];
    ASSERT_EQ(passed.size(), 1U);
    EXPECT_EQ(passed[0]["formula"], "20");
    EXPECT_EQ(passed[0]["forward"]["calls"], 5);
    EXPECT_EQ(passed[0]["forward"]["right"], 5);
    EXPECT_EQ(passed[0]["forward"]["accuracy"], 100);

    for (const char* wrong : {"abc", "-1", "2.5"}) {
        EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020012", "--count",
                              "1", "--forward-min-calls", wrong})
                      .exitCode,
                  2)
            << wrong;
    }
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2020012", "--count", "1",
                         "--forward-accuracy", "x"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--forward-accuracy"), std::string::npos) << result.err;
}

TEST(PredictionCli, OptionsOutsideThePageTextsAreUsageErrors) {
    testing::TempDatabase temp(testing::plainDraws(12));
    const std::string db = temp.path();
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"search", "--issue", "2020012", "--count", "1", "--mode", "bogus"},
         "--mode: 'bogus' 不是 单码、单双、大小 之一"},
        {{"search", "--issue", "2020012", "--count", "1", "--run", "bogus"},
         "--run: 'bogus' 不是 连对、连错 之一"},
        {{"search", "--issue", "2020012", "--count", "1", "--longest", "连对"},
         "--longest: '连对' 不是 最高连对、最高连错 之一"},
        {{"search", "--issue", "2020012", "--count", "1", "--sign", ">="},
         "--sign: '>=' 不是 >、<、= 之一"},
        {{"search", "--issue", "2020012", "--count", "0"},
         "--count: '0' 不是 1 到 1000000000 的整数"},
        {{"search", "--issue", "abc", "--count", "1"}, "--issue: 'abc' 不是 7 位期号"},
        {{"search", "--issue", "2099001", "--count", "1"},
         "--issue：2099001 不是开奖记录中的一期（2020001 到 2020012）"},
        {{"search", "--issue", "2020012", "--count", "1", "--accuracy", "x"},
         "--accuracy 和 --longest-value 必须是数"},
        {{"search", "--issue", "2020012", "--count", "1", "--longest-value", "1 or 1=1"},
         "--accuracy 和 --longest-value 必须是数"},
        {{"search", "--issue", "2020012", "--count", "1", "--forward-accuracy", "x"},
         "--forward-accuracy 必须是数"},
        {{"strategy", "--count", "1", "--page", "blue", "--accuracy", "9O"},
         "--accuracy 和 --longest-value 必须是数"},
        {{"compute", "--issue", "20200", "1"}, "--issue: '20200' 不是 7 位期号"},
        {{"compute", "--issue", "2020012", "--mode", "单"},
         "--mode: '单' 不是 单码、单双、大小 之一"},
        {{"compute", "--issue", "2020012"}, "FORMULA is required"},
        {{"compute", "--issue", "2020012", "--kind", "杀尾", "1"}, "--kind: '杀尾' 不是公式的种类"},
        {{"search", "--issue", "2020012", "--count", "1", "--kind", "tails"},
         "--kind: 'tails' 不是公式的种类"},
        // 单双 and 大小 have no tails.
        {{"compute", "--page", "blue", "--mode", "单双", "--issue", "2020012", "--kind", "tail",
          "蓝"},
         "杀尾只能按号码判断，不能用于单双或大小"},
        {{"search", "--page", "blue", "--mode", "大小", "--issue", "2020012", "--count", "1",
          "--kind", "tail"},
         "杀尾只能按号码判断，不能用于单双或大小"},
        {{"compute", "--issue", "2020012", "1", "--jsno"}, "not expected: --jsno"},
        {{"verify-all", "--threads", "-1"}, "--threads: '-1' 不是 0 到 1024 的整数"},
        {{"draws", "--last", "-1"}, "--last: '-1' 不是 0 到 1000000000 的整数"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {STRIKEOUT_CLI, "--db", db};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const auto result = runCommand(arguments);
        EXPECT_EQ(result.exitCode, 2) << c.error;
        EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(PredictionCli, ComputeAndSearchByKind) {
    // 2026096 holds the reds 1 4 16 22 26 31 and the blue 4; 2026095 the reds 4 6 14 21 22 33.
    testing::TempDatabase temp(testing::realHistory());
    ASSERT_TRUE(testing::insertLibrary(temp.db(), {{"3", 90, 5, 1, 95, 4, 2, 0, "tail"},
                                                   {"9", 90, 5, 1, 95, 4, 2, 0, "tail"},
                                                   {"1", 90, 5, 1, 95, 4, 2, 0, "tail"},
                                                   {"1", 90, 5, 1, 95, 4, 2, 0, "pick"},
                                                   {"3", 90, 5, 1, 95, 4, 2, 0, "pick"}}));
    const std::string db = temp.path();
    // -1 + 40 = 39 calls tail 9; 红2 (4) tail 4; as picks 39 folds to 6.
    auto result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--issue", "2026096", "--kind",
                              "tail", "--", "-红1+40", "红2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "尾9,尾4,\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--kind", "pick", "--issue",
                         "2026096", "--", "-红1+40", "红2"});
    EXPECT_EQ(result.out, "胆6,胆4,\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--page", "blue", "--issue",
                         "2026096", "--kind", "tail", "蓝*2+3"});
    EXPECT_EQ(result.out, "尾1,\n");  // 4 × 2 + 3 = 11
    result = runCommand({STRIKEOUT_CLI, "--db", db, "compute", "--page", "blue", "--mode", "单双",
                         "--issue", "2026096", "--kind", "pick", "蓝*2+3"});
    EXPECT_EQ(result.out, "胆单,\n");

    // Tails 3 and 9 were right on 2026096, tail 1 was not. Their chances differ by tail: only a
    // bound of the passes by chance is known, 3 × C(30,6)/C(33,6).
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2026096", "--count", "1",
                         "--kind", "tail", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["candidates"], 3);
    ASSERT_EQ(json["passed"].size(), 2U);
    EXPECT_EQ(json["passed"][0]["formula"], "3");
    EXPECT_EQ(json["passed"][0]["kind"], "tail");
    EXPECT_EQ(json["passed"][1]["formula"], "9");
    EXPECT_TRUE(json["expected_by_chance"].is_null());
    EXPECT_NEAR(json["expected_by_chance_at_most"].get<double>(), 3.0 * 593775 / 1107568, 1e-12);
    // 连错: the bound takes the broadest tail's chance of being wrong, 1 - C(29,6)/C(33,6).
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2026096", "--count", "2",
                         "--run", "连错", "--kind", "tail", "--json"});
    json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["passed"].size(), 1U);
    EXPECT_EQ(json["passed"][0]["formula"], "1");
    EXPECT_EQ(json["passed"][0]["current_wrong"], 2);
    EXPECT_NEAR(json["expected_by_chance_at_most"].get<double>(),
                3.0 * std::pow(1 - 475020.0 / 1107568, 2), 1e-12);

    // A pick's line names its kind after the formula, as a list file does. Its calls share one
    // chance, 6/33: the expectation of the passes by chance is exact.
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2026096", "--count", "1",
                         "--kind", "pick"});
    EXPECT_EQ(result.out,
              "公式\t准确率\t最高连错\t最高连对\t当前连错\t当前连对\n"
              "1 定胆\t90\t1\t5\t0\t1\n共:2\n结果:1\n搜索完成\n");
    result = runCommand({STRIKEOUT_CLI, "--db", db, "search", "--issue", "2026096", "--count", "1",
                         "--kind", "pick", "--json"});
    json = nlohmann::json::parse(result.out);
    EXPECT_NEAR(json["expected_by_chance"].get<double>(), 2.0 * 6 / 33, 1e-12);
    EXPECT_FALSE(json.contains("expected_by_chance_at_most"));
    // No number kill is stored: the default kind finds no candidate.
    result = runCommand(
        {STRIKEOUT_CLI, "--db", db, "search", "--issue", "2026096", "--count", "1", "--json"});
    EXPECT_EQ(nlohmann::json::parse(result.out)["candidates"], 0);
}

TEST(PredictionCli, EveryWordThatIsNoOptionIsAFormula) {
    testing::TempDatabase temp(testing::plainDraws(12));
    // "[红6]" and "[红6],1" (rejected: adds nothing) would be split as lists; "-红1+45" would be
    // read as an option.
    auto result = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "compute", "--issue", "2020012",
                              "[红6]", "-红1+45", "[红6],1", "7"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("strikeout-cli: [红6],1\t"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "6,11,7,\n");
}

}  // namespace
}  // namespace strikeout
