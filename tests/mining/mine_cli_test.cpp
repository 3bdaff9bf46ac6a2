#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/db/formula_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

using testing::runCommand;

TEST(MineCli, JsonShapeVerdictAndAddingToTheLibrary) {
    const std::vector<Draw> real = testing::realHistory();
    testing::TempDatabase temp(std::vector<Draw>(real.begin(), real.begin() + 600));
    const std::string db = temp.path();

    auto result =
        runCommand({STRIKEOUT_CLI, "--db", db, "mine", "--page", "red", "--leaves", "4", "--count",
                    "3000", "--seed", "5", "--holdout", "100", "--top", "5", "--json", "--add"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto mined = nlohmann::json::parse(result.out);
    EXPECT_EQ(mined["generated"], 3000);
    EXPECT_EQ(mined["holdout"], 100);
    EXPECT_EQ(mined["generated"].get<long long>(), mined["distinct"].get<long long>() +
                                                       mined["merged"].get<long long>() +
                                                       mined["rejected"].get<long long>());
    ASSERT_EQ(mined["top"].size(), 5U);
    for (const auto& entry : mined["top"]) {
        for (const char* key : {"accuracy", "longest_wrong", "longest_right", "current_wrong",
                                "current_right", "p_value"}) {
            EXPECT_TRUE(entry["train"].contains(key)) << key;
        }
        EXPECT_EQ(entry["holdout"]["calls"], 100);
        EXPECT_NEAR(entry["holdout"]["accuracy"].get<double>(),
                    entry["holdout"]["right"].get<double>(), 1e-9);
        EXPECT_TRUE(entry["holdout"].contains("p_value"));
    }
    const auto& summary = mined["summary"];
    for (const char* key : {"mean_holdout_accuracy", "chance_accuracy", "beat_chance",
                            "beat_chance_expected", "verdict"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
    EXPECT_EQ(summary["verdict"].get<std::string>().rfind("训练期最好的 5 个公式在最近 100 期", 0),
              0U);

    // --add stored the five, verified over the whole history; the note went to stderr.
    const std::vector<std::string> stored = formulaTexts(temp.db());
    for (const auto& entry : mined["top"]) {
        EXPECT_NE(std::find(stored.begin(), stored.end(), entry["formula"].get<std::string>()),
                  stored.end());
    }
    EXPECT_NE(result.err.find("已加入公式库 5 个"), std::string::npos) << result.err;

    // Plain text: the table and the verdict as the last line; the same seed, the same winner.
    result = runCommand({STRIKEOUT_CLI, "--db", db, "mine", "--leaves", "4", "--count", "3000",
                         "--seed", "5", "--holdout", "100", "--top", "5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(mined["top"][0]["formula"].get<std::string>()), std::string::npos);
    EXPECT_NE(result.out.find(summary["verdict"].get<std::string>()), std::string::npos);

    result = runCommand(
        {STRIKEOUT_CLI, "--db", db, "mine", "--leaves", "2", "--count", "10", "--holdout", "599"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("训练期不足两期"), std::string::npos) << result.err;
}

// mine --kind: candidates judged, ranked and stored as that kind; a kind the blue mode cannot
// judge and a word that is no kind are usage errors.
TEST(MineCli, MinesAKindAndStoresItsFormulasAsThatKind) {
    const std::vector<Draw> real = testing::realHistory();
    testing::TempDatabase temp(std::vector<Draw>(real.begin(), real.begin() + 400));
    const std::string db = temp.path();
    auto result =
        runCommand({STRIKEOUT_CLI, "--db", db, "mine", "--kind", "tail", "--leaves", "3", "--count",
                    "2000", "--holdout", "100", "--top", "4", "--json", "--add"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto mined = nlohmann::json::parse(result.out);
    EXPECT_EQ(mined["kind"], "tail");
    ASSERT_EQ(mined["top"].size(), 4U);
    // Tail kills of red are right about half the time, not 27 in 33.
    EXPECT_LT(mined["summary"]["chance_accuracy"].get<double>(), 60);
    const std::vector<LibraryFormula> stored = libraryFormulas(temp.db());
    for (const auto& entry : mined["top"]) {
        const LibraryFormula tail{entry["formula"].get<std::string>(), FormulaKind::Tail};
        EXPECT_NE(std::find(stored.begin(), stored.end(), tail), stored.end()) << tail.text;
    }
    EXPECT_EQ(stored.size(), 4U);

    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--kind", "kill"},
          std::vector<std::string>{"--page", "blue", "--mode", "大小", "--kind", "tail"}}) {
        std::vector<std::string> command = {STRIKEOUT_CLI, "--db", db,        "mine",
                                            "--leaves",    "2",    "--count", "10"};
        command.insert(command.end(), options.begin(), options.end());
        result = runCommand(command);
        EXPECT_EQ(result.exitCode, 2) << options.back();
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// mine --part K/N writes shards (to a file or standard output) that mine-merge, given them in
// any order, turns into mine's own output; the database must hold the draws they were mined on.
TEST(MineCli, ShardsMergeIntoTheRunsOutput) {
    const std::vector<Draw> real = testing::realHistory();
    testing::TempDatabase temp(std::vector<Draw>(real.begin(), real.begin() + 500));
    const std::string db = temp.path();
    const std::vector<std::string> mine = {
        STRIKEOUT_CLI, "--db", db,      "mine", "--page",    "blue", "--leaves", "3",
        "--count",     "2500", "--top", "6",    "--holdout", "80",   "--seed",   "4"};
    auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    const auto plain = runCommand(mine);
    const auto json = runCommand(with(mine, {"--json"}));
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto path = [&](const std::string& name) { return (temp.folder() / name).string(); };

    // One shard: the run's output byte for byte; the JSON adds what says it came from shards.
    ASSERT_EQ(runCommand(with(mine, {"--part", "1/1", "--out", path("all.json")})).exitCode, 0);
    auto merged = runCommand({STRIKEOUT_CLI, "--db", db, "mine-merge", path("all.json")});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, plain.out);
    merged = runCommand({STRIKEOUT_CLI, "--db", db, "mine-merge", "--json", path("all.json")});
    auto mergedJson = nlohmann::json::parse(merged.out);
    EXPECT_EQ(mergedJson["shards"], 1);
    EXPECT_EQ(mergedJson["distinct_behaviours_is_bound"], false);
    mergedJson.erase("shards");
    mergedJson.erase("distinct_behaviours_is_bound");
    EXPECT_EQ(mergedJson, nlohmann::json::parse(json.out));

    // Three shards, one from standard output; a file name that starts with a dash after "--".
    ASSERT_EQ(runCommand(with(mine, {"--part", "1/3", "--out", path("-1.json")})).exitCode, 0);
    const auto second = runCommand(with(mine, {"--part", "2/3", "--json"}));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::ofstream(path("2.json")) << second.out;
    ASSERT_EQ(runCommand(with(mine, {"--part", "3/3", "--out", path("3.json")})).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(path("3.json.partial")));
    merged = runCommand({STRIKEOUT_CLI, "--db", db, "mine-merge", "--json", "--", path("3.json"),
                         path("-1.json"), path("2.json")});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    mergedJson = nlohmann::json::parse(merged.out);
    const auto one = nlohmann::json::parse(json.out);
    EXPECT_EQ(mergedJson["top"], one["top"]);
    EXPECT_EQ(mergedJson["summary"], one["summary"]);
    EXPECT_EQ(mergedJson["generated"], one["generated"]);
    EXPECT_EQ(mergedJson["distinct_behaviours_is_bound"], true);
    EXPECT_GE(mergedJson["distinct"].get<long long>(), one["distinct"].get<long long>());
    merged = runCommand({STRIKEOUT_CLI, "--db", db, "mine-merge", "--", path("-1.json"),
                         path("2.json"), path("3.json")});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out.substr(merged.out.find('\n')), plain.out.substr(plain.out.find('\n')));

    // Refused, exit 1: a shard missing or twice, a file that is none, shards of other draws, and
    // a shard whose best formula was edited to have made no wrong call.
    std::ofstream(path("not-a-shard.json")) << "{\"top\": []}";
    auto edited = nlohmann::json::parse(second.out);
    auto& best = edited["kept"][0];
    for (const char* zero : {"wrong", "longest_wrong", "current_wrong"}) {
        best[zero] = 0;
    }
    best["accuracy"] = 100;
    best["longest_right"] = best["calls"];
    best["current_right"] = best["calls"];
    std::ofstream(path("edited.json")) << edited.dump();
    const std::string editedRefusal =
        path("edited.json") + " 中的公式“" + best["formula"].get<std::string>() + "”";
    testing::TempDatabase newer(std::vector<Draw>(real.begin(), real.begin() + 501));
    const struct {
        std::vector<std::string> words;
        std::string error;
    } refusals[] = {
        {{"--db", db, "mine-merge", path("2.json"), path("3.json")}, "缺少分片 1/3（共 3 片）"},
        {{"--db", db, "mine-merge", "--", path("-1.json"), path("2.json"), path("2.json"),
          path("3.json")},
         "分片 2/3 给了两次"},
        {{"--db", db, "mine-merge", path("not-a-shard.json")}, "不是挖掘分片"},
        {{"--db", db, "mine-merge", path("none.json")}, "无法读取文件 "},
        {{"--db", newer.path(), "mine-merge", path("all.json")}, "与数据库的（最新 "},
        {{"--db", db, "mine-merge", path("-1.json"), path("edited.json"), path("3.json")},
         editedRefusal},
    };
    for (const auto& r : refusals) {
        std::vector<std::string> command = {STRIKEOUT_CLI};
        command.insert(command.end(), r.words.begin(), r.words.end());
        const auto result = runCommand(command);
        EXPECT_EQ(result.exitCode, 1) << r.error << '\n' << result.err;
        EXPECT_NE(result.err.find(r.error), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }

    // Usage errors, exit 2.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--part", "0/3", "--json"},
          {"--part", "4/3", "--json"},
          {"--part", "1/0", "--json"},
          {"--part", "x", "--json"},
          {"--part", "1/3"},
          {"--out", path("x.json")},
          {"--part", "1/3", "--json", "--add"}}) {
        const auto result = runCommand(with(mine, words));
        EXPECT_EQ(result.exitCode, 2) << words[1] << '\n' << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(runCommand({STRIKEOUT_CLI, "--db", db, "mine-merge"}).exitCode, 2);
}

}  // namespace
}  // namespace strikeout
