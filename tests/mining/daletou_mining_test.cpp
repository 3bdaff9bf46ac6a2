// Mining on the real 大乐透 history: its own names and constants by default, hold-out and shards
// as for the first game, and a shard of one game refused by the other game's database.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/formula/game_names.h"
#include "core/formula/parser.h"
#include "core/mining/formula_mining.h"
#include "core/mining/mining_report.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const DrawHistory& daletouHistory() {
    static const DrawHistory history(testing::realDaletouHistory(), kDaletou);
    return history;
}

const DrawHistory& shuangseqiuHistory() {
    static const DrawHistory history(testing::realHistory());
    return history;
}

TEST(DaletouMining, EveryLeafOfTheGameByDefault) {
    // One leaf, every formula of the space: 25 names of 大乐透 and the constants 1..35.
    MiningSettings settings;
    settings.leaves = 1;
    settings.count = 1000;
    settings.holdout = 100;
    settings.top = 1000;
    const auto run = mineFormulas(daletouHistory(), settings);
    ASSERT_TRUE(run) << run.error();
    EXPECT_TRUE(run->exhaustive);
    EXPECT_EQ(run->planned, 25 + 35);
    std::set<std::string> kept;
    for (const MinedFormulaResult& mined : run->top) {
        kept.insert(mined.formula);
        EXPECT_EQ(mined.holdout.calls, mined.formula.starts_with("出") ? 0 : 100) << mined.formula;
    }
    for (const char* leaf : {"前1", "前5", "后1", "后2", "期号", "和值", "连号个数", "34", "35"}) {
        EXPECT_TRUE(kept.contains(leaf)) << leaf;
    }
    EXPECT_FALSE(kept.contains("红6"));
    EXPECT_FALSE(kept.contains("蓝"));

    // The first game's space is the language's names, in their order, and the constants 1..33.
    const std::vector<std::string_view> firstNames = gameDrawNames(kShuangseqiu);
    EXPECT_TRUE(std::ranges::equal(firstNames, drawColumnNames()));
    const auto first = mineFormulas(shuangseqiuHistory(), settings);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->planned, static_cast<long long>(drawColumnNames().size()) + 33);
}

TEST(DaletouMining, ShardsMergeIntoTheRunAndStayWithTheirGame) {
    MiningSettings settings;
    settings.rule = CallRule::blue();
    settings.leaves = 3;
    settings.count = 1500;
    settings.seed = 4;
    settings.holdout = 150;
    settings.top = 8;
    const auto run = mineFormulas(daletouHistory(), settings);
    ASSERT_TRUE(run) << run.error();
    ASSERT_EQ(run->top.size(), 8U);

    std::vector<MiningShard> shards;
    std::vector<std::string> files;
    for (int k = 1; k <= 3; ++k) {
        const auto shard = mineShard(daletouHistory(), settings, k, 3);
        ASSERT_TRUE(shard) << shard.error();
        const std::string text = shardJson(*shard);
        EXPECT_EQ(nlohmann::json::parse(text)["history"]["game"], "dlt");
        auto read = parseShard(text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, *shard);
        shards.push_back(std::move(*read));
        files.push_back("dlt-" + std::to_string(k) + ".json");
    }
    const auto merged = mergeShards(daletouHistory(), shards, files);
    ASSERT_TRUE(merged) << merged.error();
    ASSERT_EQ(merged->top.size(), run->top.size());
    for (std::size_t i = 0; i < run->top.size(); ++i) {
        EXPECT_EQ(merged->top[i].formula, run->top[i].formula);
        EXPECT_EQ(merged->top[i].holdout.right, run->top[i].holdout.right);
    }
    EXPECT_EQ(merged->summary.verdict, run->summary.verdict);

    // The first game's database refuses them, saying whose they are.
    const auto refused = mergeShards(shuangseqiuHistory(), shards, files);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "dlt-1.json 是大乐透的挖掘分片，数据库是双色球的，不能合并");

    // And 大乐透's refuses a shard of the first game, one written before shards named their
    // game included.
    MiningSettings firstSettings = settings;
    firstSettings.names = {"红1", "蓝"};
    firstSettings.leaves = 2;
    const auto firstShard = mineShard(shuangseqiuHistory(), firstSettings, 1, 1);
    ASSERT_TRUE(firstShard) << firstShard.error();
    nlohmann::json old = nlohmann::json::parse(shardJson(*firstShard));
    EXPECT_EQ(old["history"]["game"], "ssq");
    old["history"].erase("game");
    const auto oldShard = parseShard(old.dump());
    ASSERT_TRUE(oldShard) << oldShard.error();
    EXPECT_EQ(*oldShard, *firstShard);
    const auto other = mergeShards(daletouHistory(), {*oldShard}, {"ssq.json"});
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error(), "ssq.json 是双色球的挖掘分片，数据库是大乐透的，不能合并");
}

TEST(DaletouMining, TheShardDigestReadsTheSecondBackNumber) {
    std::vector<Draw> draws = testing::realDaletouHistory();
    const ShardHistory real = shardHistoryOf(daletouHistory());
    draws[5].blue2 = draws[5].blue2 % kDaletou.blues + 1;
    if (draws[5].blue2 == draws[5].blue) {
        draws[5].blue2 = draws[5].blue2 % kDaletou.blues + 1;
    }
    const ShardHistory changed = shardHistoryOf(DrawHistory(draws, kDaletou));
    EXPECT_EQ(changed.draws, real.draws);
    EXPECT_NE(changed.digest, real.digest);

    // The first game's digest reads what it always read: a shard it wrote still merges.
    const DrawHistory first(testing::realHistoryWithDrawnOrder());
    EXPECT_EQ(shardHistoryOf(first).digest, "7ad954e6e0180ee6");  // tests/fixtures/shards
}

TEST(DaletouMining, TheCommandMinesADaletouDatabase) {
    const std::vector<Draw> real = testing::realDaletouHistory();
    testing::TempDatabase temp(std::vector<Draw>(real.begin(), real.begin() + 500), kDaletou);
    const auto result =
        testing::runCommand({STRIKEOUT_CLI, "--db", temp.path(), "mine", "--leaves", "2", "--count",
                             "2000", "--holdout", "100", "--top", "5", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto mined = nlohmann::json::parse(result.out);
    ASSERT_EQ(mined["top"].size(), 5U);
    for (const auto& entry : mined["top"]) {
        EXPECT_EQ(entry["holdout"]["calls"], 100) << entry["formula"];
    }
}

}  // namespace
}  // namespace strikeout
