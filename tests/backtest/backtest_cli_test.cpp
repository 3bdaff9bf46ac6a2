// The backtest and verify-all commands on a small database: the JSON they print, what they
// write (backtest nothing, verify-all every accepted formula) and their exit codes; and init
// leaving real statistics behind.

#include <gtest/gtest.h>

#include "core/common/utf8_text.h"
#include "core/db/formula_table.h"
#include "core/db/record_set.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

// Newest first; every call of the formula "5" is red 5 and blue 5: the call of the middle
// draw is wrong (the newest holds 5 and blue 5), the call of the oldest is right.
std::vector<Draw> threeDraws() {
    std::vector<Draw> draws(3);
    draws[0] = {"2024003", "2024-01-05", {5, 21, 22, 23, 24, 25}, 5};
    draws[1] = {"2024002", "2024-01-03", {20, 21, 22, 23, 24, 25}, 15};
    draws[2] = {"2024001", "2024-01-01", {20, 21, 22, 23, 24, 25}, 5};
    return draws;
}

// Each colour: one right call of two; under chance P(one or more right) and P(a wrong run of
// one or more) are 1 - (1 - p0)^2 and 1 - p0^2.
// With q-values (verify-all), each colour also holds its forward record: added at the newest of
// the three draws, no call since.
std::string fiveJson(bool qValues) {
    const std::string forward =
        ", \"forward\": {\"since\": \"2024003\", \"calls\": 0, "
        "\"right\": 0, \"accuracy\": null, \"p_value\": 1}";
    const std::string redQ = qValues ? forward + ", \"q_value\": 0.9669421487603" : "";
    const std::string blueQ = qValues ? forward + ", \"q_value\": 0.99609375" : "";
    return "\"kind\": \"number\", \"red\": {\"accuracy\": 66.67, \"longest_wrong\": 1, "
           "\"longest_right\": 1, "
           "\"current_wrong\": 1, \"current_right\": 0, \"calls\": 2, \"right\": 1, "
           "\"chance\": 81.81818181818, \"p_value\": 0.9669421487603, "
           "\"longest_right_p\": 0.9669421487603, \"longest_wrong_p\": 0.3305785123967" +
           redQ +
           "}, \"blue\": {\"accuracy\": 67, \"longest_wrong\": 1, \"longest_right\": 1, "
           "\"current_wrong\": 1, \"current_right\": 0, \"calls\": 2, \"right\": 1, "
           "\"chance\": 93.75, \"p_value\": 0.99609375, \"longest_right_p\": 0.99609375, "
           "\"longest_wrong_p\": 0.12109375" +
           blueQ + "}}";
}

double storedAccuracy(Database& db, const std::string& formula) {
    RecordSet row(db);
    double accuracy = -1;
    if (row.open("SELECT 准确率 FROM gs WHERE 公式 = ?", {formula})) {
        row.readReal("准确率", accuracy);
    }
    return accuracy;
}

TEST(BacktestCommand, PrintsJsonAndWritesNothing) {
    testing::TempDatabase temp(threeDraws());
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"2 mod 3+3"}));
    auto run = runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "backtest", "--json", "5", "2%3+3", "蓝/(红1-5)"});
    EXPECT_EQ(run.exitCode, 1) << "one formula is rejected";
    EXPECT_EQ(run.out,
              std::string("[\n") + "  {\"formula\": \"5\", " + fiveJson(false) + ",\n" +
                  "  {\"formula\": \"2 mod 3+3\", " + fiveJson(false) + ",\n" +
                  "  {\"formula\": \"蓝/(红1-5)\", \"error\": \"期号 2024003：除数为零\"}\n" +
                  "]\n");
    EXPECT_EQ(storedAccuracy(temp.db(), "2 mod 3+3"), 0);

    auto plain = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "backtest", "5"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out,
              "5\t红球 准确率 66.67 最高连错 1 最高连对 1 当前连错 1 当前连对 0 p=0.97\t"
              "蓝球 准确率 67 最高连错 1 最高连对 1 当前连错 1 当前连对 0 p=1\n");
    auto bad = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "backtest", "红1 +"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, "红1 +\t公式错误：第 5 个字符处：这里缺少一个数、名称或括号\n");
    auto brackets = runCommand({STRIKEOUT_CLI, "--db", temp.path(), "backtest", "[]", "[红1]"});
    EXPECT_EQ(brackets.exitCode, 1) << brackets.err;
    EXPECT_EQ(brackets.out.rfind("[]\t公式错误：", 0), 0u) << brackets.out;
    EXPECT_NE(brackets.out.find("\n[红1]\t红球 准确率 "), std::string::npos) << brackets.out;
}

TEST(BacktestCommand, JsonIsValidUtf8WhateverTheFormulaHolds) {
    testing::TempDatabase temp(threeDraws());
    auto run = runCommand(
        {STRIKEOUT_CLI, "--db", temp.path(), "backtest", "--json", "\xFF\xFE红1", "红\xE7\xBA"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(isValidUtf8(run.out)) << run.out;
    EXPECT_EQ(run.out.find("[\n  {\"formula\": \"\xEF\xBF\xBD\xEF\xBF\xBD红1\", \"error\": "), 0u)
        << run.out;
    EXPECT_NE(run.out.find("{\"formula\": \"红\xEF\xBF\xBD\xEF\xBF\xBD\", \"error\": "),
              std::string::npos)
        << run.out;
}

TEST(VerifyAllCommand, WritesTheStatisticsOfEveryAcceptedFormula) {
    testing::TempDatabase temp(threeDraws());
    ASSERT_TRUE(insertNewFormulas(temp.db(), {"5", "1/0", "2 mod 3+3"}));
    auto run =
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "verify-all", "--json", "--threads", "2"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Two equal p-values: each q-value is the p-value itself.
    EXPECT_EQ(run.out, std::string("[\n") + "  {\"formula\": \"5\", " + fiveJson(true) + ",\n" +
                           "  {\"formula\": \"1/0\", \"error\": \"期号 2024003：除数为零\"},\n" +
                           "  {\"formula\": \"2 mod 3+3\", " + fiveJson(true) + "\n" + "]\n");
    EXPECT_EQ(storedAccuracy(temp.db(), "5"), 66.67);
    EXPECT_EQ(storedAccuracy(temp.db(), "2 mod 3+3"), 66.67);
    EXPECT_EQ(storedAccuracy(temp.db(), "1/0"), 0);
    EXPECT_EQ(
        runCommand({STRIKEOUT_CLI, "--db", temp.path(), "verify-all", "--threads", "-1"}).exitCode,
        2);
}

TEST(InitCommand, NewDatabaseHasRealStatistics) {
    const auto folder = testing::makeTempFolder();
    const std::string path = (folder / "new.db").string();
    auto init = runCommand({STRIKEOUT_CLI, "--db", path, "init", "--history",
                            STRIKEOUT_DATA "/ssq_history.csv", "--formulas",
                            STRIKEOUT_DATA "/starter_formulas.txt"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // Verified over the real history: the value the back-test gives, not the default 0.
        EXPECT_EQ(storedAccuracy(db, "abs(红1-红6)"), 81.94);
        RecordSet unverified(db);
        ASSERT_TRUE(unverified.open("SELECT 公式 FROM gs WHERE 准确率 = 0 OR zql = 0"));
        EXPECT_EQ(unverified.rowCount(), 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace strikeout
