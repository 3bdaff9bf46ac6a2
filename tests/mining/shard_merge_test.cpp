// Mining in shards: shard K of N mined alone, written as text and read back, and the shards
// merged in any order give exactly the result of one run; shards that do not belong together
// are refused.

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/mining/formula_mining.h"
#include "core/mining/mining_report.h"
#include "core/mining/mining_shard.h"
#include "core/mining/shard_file.h"
#include "tests/support/temp_database.h"

namespace strikeout {
namespace {

const DrawHistory& realHistory() {
    static const DrawHistory history(testing::realHistoryWithDrawnOrder());
    return history;
}

// Every shard of `settings` split in `parts`, each through its text, in a shuffled order.
std::vector<MiningShard> shardsOf(const DrawHistory& history, const MiningSettings& settings,
                                  int parts, std::vector<std::string>& names) {
    std::vector<MiningShard> shards;
    names.clear();
    for (int k = 1; k <= parts; ++k) {
        auto shard = mineShard(history, settings, k, parts);
        EXPECT_TRUE(shard) << shard.error();
        auto read = parseShard(shardJson(*shard));
        EXPECT_TRUE(read) << read.error();
        shards.push_back(std::move(*read));
        names.push_back("shard-" + std::to_string(k));
    }
    std::mt19937 random(static_cast<unsigned>(parts));
    std::vector<std::size_t> order(shards.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), random);
    std::vector<MiningShard> shuffled;
    std::vector<std::string> shuffledNames;
    for (std::size_t i : order) {
        shuffled.push_back(shards[i]);
        shuffledNames.push_back(names[i]);
    }
    names = shuffledNames;
    return shuffled;
}

// The newest `draws` draws of the real history.
const DrawHistory& newestDraws(std::size_t draws) {
    static const std::vector<Draw> all = testing::realHistoryWithDrawnOrder();
    static std::map<std::size_t, DrawHistory> histories;
    auto [at, fresh] = histories.try_emplace(
        draws, std::vector<Draw>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(draws)));
    return at->second;
}

// Small spaces with many formulas of one behaviour, so that a behaviour comes in several
// shards, its shortest text often in a later shard than its first; ranked by p-value, by the
// longest right run (many ties, told apart by where they came first), for tail kills (p-values
// of their own calls, screened) and with the drawn order, which older draws lack. Over 30 draws
// the outcomes take few values: the top list ends inside a group of ties, and a shard that kept
// only its own best N would lose the shortest text of a tie it generated after others.
struct MergeCase {
    const char* label;
    CallRule rule;
    MiningRank rank;
    int leaves;
    long long count;
    std::vector<std::string> names;
    std::size_t draws = 0;  // the newest draws mined; 0: all
    int holdout = 200;
};

const MergeCase kCases[] = {
    {"blue by longest right run over 30 draws",
     CallRule::blue(),
     MiningRank::LongestRight,
     3,
     1500,
     {"蓝"},
     30,
     5},
    {"red by p-value over 30 draws",
     CallRule::red(),
     MiningRank::PValue,
     3,
     1500,
     {"红1", "蓝"},
     30,
     5},
    {"red by p-value", CallRule::red(), MiningRank::PValue, 3, 2500, {"红1", "蓝"}},
    {"blue by longest right run",
     CallRule::blue(),
     MiningRank::LongestRight,
     3,
     2500,
     {"红2", "蓝"}},
    {"red tail kills",
     CallRule::red(FormulaKind::Tail),
     MiningRank::PValue,
     3,
     2500,
     {"红3", "蓝"}},
    {"blue with the drawn order", CallRule::blue(), MiningRank::PValue, 3, 2500, {"出1", "蓝"}},
    {"red every formula of two leaves",
     CallRule::red(),
     MiningRank::Accuracy,
     2,
     1'000'000,
     {"红1", "红2", "蓝"}},
};

TEST(ShardMerge, MergedShardsGiveTheRunsResult) {
    // Some run's best text of a behaviour came in a later shard than the behaviour itself.
    bool shorterLater = false;
    for (const MergeCase& c : kCases) {
        SCOPED_TRACE(c.label);
        MiningSettings settings;
        settings.rule = c.rule;
        settings.rank = c.rank;
        settings.leaves = c.leaves;
        settings.count = c.count;
        settings.names = c.names;
        settings.seed = 11;
        settings.holdout = c.holdout;
        settings.top = 12;
        const DrawHistory& history = c.draws > 0 ? newestDraws(c.draws) : realHistory();
        const auto run = mineFormulas(history, settings);
        ASSERT_TRUE(run) << run.error();
        ASSERT_EQ(run->top.size(), 12U);
        const std::string runLines = miningLines(*run);
        for (int parts : {1, 2, 3, 7}) {
            SCOPED_TRACE(parts);
            std::vector<std::string> names;
            const std::vector<MiningShard> shards = shardsOf(history, settings, parts, names);
            const auto merged = mergeShards(history, shards, names);
            ASSERT_TRUE(merged) << merged.error();
            ASSERT_EQ(merged->top.size(), run->top.size());
            for (std::size_t i = 0; i < run->top.size(); ++i) {
                const MinedFormulaResult& a = run->top[i];
                const MinedFormulaResult& b = merged->top[i];
                EXPECT_EQ(b.formula, a.formula) << i;
                EXPECT_EQ(b.generatedAt, a.generatedAt) << a.formula;
                EXPECT_EQ(b.train, a.train) << a.formula;
                EXPECT_EQ(b.trainCalls, a.trainCalls);
                EXPECT_EQ(b.trainRight, a.trainRight);
                EXPECT_EQ(b.trainPValue, a.trainPValue);
                EXPECT_EQ(b.holdout.right, a.holdout.right);
                EXPECT_EQ(b.holdout.calls, a.holdout.calls);
                EXPECT_EQ(b.holdout.pValue, a.holdout.pValue);
            }
            EXPECT_EQ(merged->summary.verdict, run->summary.verdict);
            EXPECT_EQ(merged->generated, run->generated);
            EXPECT_EQ(merged->rejected, run->rejected);
            EXPECT_EQ(merged->exhaustive, run->exhaustive);
            EXPECT_EQ(merged->trainedThrough, run->trainedThrough);
            // Distinct behaviours: the shards' sum, exact for one shard, a bound for more.
            EXPECT_GE(merged->distinct, run->distinct);
            EXPECT_EQ(merged->distinct + merged->merged, run->distinct + run->merged);
            if (parts == 1) {
                EXPECT_EQ(merged->distinct, run->distinct);
                EXPECT_EQ(miningLines(*merged), runLines);
            } else {
                // Only the counts line differs, and says the counts are bounds.
                const std::string mergedLines = miningLines(*merged);
                EXPECT_EQ(mergedLines.substr(mergedLines.find('\n')),
                          runLines.substr(runLines.find('\n')));
                EXPECT_NE(mergedLines.find("不同至多 "), std::string::npos) << mergedLines;
                EXPECT_NE(miningJson(*merged).find("\"distinct_behaviours_is_bound\": true"),
                          std::string::npos);
            }
            for (const MinedFormulaResult& m : run->top) {
                // The shard holding the kept text, and the first shard holding its behaviour.
                std::uint64_t behaviour = 0;
                int keptIn = 0;
                for (const MiningShard& shard : shards) {
                    for (const ShardFormula& kept : shard.kept) {
                        if (kept.formula == m.formula) {
                            behaviour = kept.behaviour;
                            keptIn = shard.part;
                        }
                    }
                }
                int firstIn = parts + 1;
                for (const MiningShard& shard : shards) {
                    for (const ShardFormula& kept : shard.kept) {
                        firstIn =
                            kept.behaviour == behaviour ? std::min(firstIn, shard.part) : firstIn;
                    }
                }
                shorterLater = shorterLater || keptIn > firstIn;
            }
        }
    }
    EXPECT_TRUE(shorterLater) << "no kept text came after its behaviour's first shard";
}

TEST(ShardMerge, ShardsThatDoNotBelongTogetherAreRefused) {
    MiningSettings settings;
    settings.leaves = 3;
    settings.count = 3000;
    settings.names = {"红1", "蓝"};
    settings.holdout = 100;
    settings.top = 5;
    std::vector<std::string> names;
    const std::vector<MiningShard> three = shardsOf(realHistory(), settings, 3, names);
    auto refusal = [&](const std::vector<MiningShard>& shards) {
        std::vector<std::string> shardNames;
        for (const MiningShard& shard : shards) {
            shardNames.push_back("s" + std::to_string(shard.part) + "of" +
                                 std::to_string(shard.parts));
        }
        const auto merged = mergeShards(realHistory(), shards, shardNames);
        return merged ? std::string("merged") : merged.error();
    };
    auto byPart = [&](int part) {
        return *std::find_if(three.begin(), three.end(),
                             [&](const MiningShard& s) { return s.part == part; });
    };

    MiningSettings otherSeed = settings;
    otherSeed.seed = 2;
    MiningSettings otherTop = settings;
    otherTop.top = 6;
    // The history without its newest draw: the shards trained on other draws.
    const std::vector<Draw> draws = testing::realHistoryWithDrawnOrder();
    const DrawHistory older(std::vector<Draw>(draws.begin() + 1, draws.end()));
    const struct {
        const char* label;
        std::vector<MiningShard> shards;
        const char* message;
    } cases[] = {
        {"none", {}, "没有要合并的分片"},
        {"missing", {byPart(1), byPart(3)}, "缺少分片 2/3（共 3 片）"},
        {"missing two", {byPart(2)}, "缺少分片 1/3、3/3（共 3 片）"},
        {"twice",
         {byPart(1), byPart(2), byPart(2), byPart(3)},
         "分片 2/3 给了两次：s2of3 和 s2of3"},
        {"other count",
         {byPart(1), byPart(2), *mineShard(realHistory(), settings, 3, 4)},
         "s3of4 是 4 片中的一片，s1of3 是 3 片中的一片"},
        {"other seed",
         {byPart(1), byPart(2), *mineShard(realHistory(), otherSeed, 3, 3)},
         "s3of3 与 s1of3 的挖掘设置不同"},
        {"other top",
         {*mineShard(realHistory(), otherTop, 1, 3), byPart(2), byPart(3)},
         "s2of3 与 s1of3 的挖掘设置不同"},
        {"other history",
         {byPart(1), byPart(2), *mineShard(older, settings, 3, 3)},
         "s3of3 与 s1of3 训练用的开奖记录不同"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(refusal(c.shards).find(c.message), std::string::npos)
            << c.label << ": " << refusal(c.shards);
    }
    EXPECT_EQ(refusal(three), "merged");

    // Every shard of another history: refused against the history at hand.
    std::vector<MiningShard> olderShards;
    for (int k = 1; k <= 2; ++k) {
        olderShards.push_back(*mineShard(older, settings, k, 2));
    }
    const auto merged = mergeShards(realHistory(), olderShards, {"a", "b"});
    ASSERT_FALSE(merged);
    EXPECT_NE(merged.error().find("与数据库的（最新 " + realHistory().issue(0)), std::string::npos)
        << merged.error();
    EXPECT_TRUE(mergeShards(older, olderShards, {"a", "b"}));
}

TEST(ShardMerge, ShardTextReadsBackWhole) {
    MiningSettings settings;
    settings.rule = CallRule::blue(BlueMode::Parity);
    settings.leaves = 4;
    settings.count = 2000;
    settings.seed = 18'446'744'073'709'551'615ULL;  // the largest seed
    settings.rank = MiningRank::Accuracy;
    settings.top = 7;
    settings.holdout = 50;
    const auto shard = mineShard(realHistory(), settings, 2, 5);
    ASSERT_TRUE(shard) << shard.error();
    const std::string text = shardJson(*shard);
    const auto read = parseShard(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(shardJson(*read), text);
    EXPECT_EQ(read->settings.seed, settings.seed);
    EXPECT_EQ(read->settings.rule.blueMode, BlueMode::Parity);
    EXPECT_EQ(read->from, 400);
    EXPECT_EQ(read->to, 800);
    ASSERT_GE(read->kept.size(), 7U);
    for (std::size_t i = 0; i < read->kept.size(); ++i) {
        EXPECT_EQ(read->kept[i].outcome.statistics, shard->kept[i].outcome.statistics);
        EXPECT_EQ(read->kept[i].behaviour, shard->kept[i].behaviour);
    }

    for (const char* broken :
         {"", "[]", "{\"mining_shard\": 2}", "{\"mining_shard\": 1, \"part\": 1}",
          R"({"mining_shard": 1, "part": 3, "parts": 2, "from": 0, "to": 1, "planned": 1,
              "exhaustive": false, "generated": 1, "rejected": 0, "distinct": 1, "merged": 0,
              "train_draws": 5, "trained_through": "2020001"})"}) {
        EXPECT_FALSE(parseShard(broken)) << broken;
    }
    std::string badBehaviour = text;
    const auto at = badBehaviour.find("\"behaviour\": \"") + 14;
    badBehaviour[at] = 'x';
    EXPECT_FALSE(parseShard(badBehaviour));
}

// A shard is text anyone can edit. Read, its counts must be whole numbers in range that add up;
// merged, every kept formula is worked out again on the draws. An edited shard is refused,
// naming the shard and the formula.
TEST(ShardMerge, EditedShardsAreRefused) {
    MiningSettings settings;
    settings.leaves = 3;
    settings.count = 3000;
    settings.names = {"红1", "蓝"};
    settings.holdout = 100;
    settings.top = 5;
    const MiningShard first = *mineShard(realHistory(), settings, 1, 2);
    const nlohmann::json second =
        nlohmann::json::parse(shardJson(*mineShard(realHistory(), settings, 2, 2)));
    ASSERT_GE(second["kept"].size(), 5U);
    const std::string best = second["kept"][0]["formula"];
    const std::string other = second["kept"][1]["formula"];
    ASSERT_NE(second["kept"][0]["first"], second["from"]);
    const std::string formulaRefused = "s2 中的公式“" + best + "”与数据库重新验证的不符：";
    using Json = nlohmann::json;
    const struct {
        const char* label;
        std::function<void(Json&)> edit;
        std::string refusal;
    } cases[] = {
        {"rejected below zero", [](Json& s) { s["rejected"] = -5; }, "rejected 超出范围"},
        {"rejected so the totals do not add up",
         [](Json& s) { s["rejected"] = s["rejected"].get<long long>() + 5; },
         "rejected、distinct、merged 之和不等于 generated"},
        {"calls a real far beyond any count", [](Json& s) { s["kept"][0]["calls"] = 3.39e99; },
         "缺少或读不懂 calls"},
        {"calls not whole", [](Json& s) { s["kept"][0]["calls"] = 2.5; }, "缺少或读不懂 calls"},
        {"calls beyond every int", [](Json& s) { s["kept"][0]["calls"] = 4'294'967'396LL; },
         "calls 超出范围"},
        {"calls beyond every long long",
         [](Json& s) { s["kept"][0]["calls"] = 18'446'744'073'709'551'615ULL; }, "calls 超出范围"},
        {"calls more than the training draws make",
         [](Json& s) { s["kept"][0]["calls"] = s["train_draws"]; }, "calls 超出范围"},
        {"no wrong call, but the longest wrong run kept",
         [](Json& s) { s["kept"][0]["wrong"] = 0; }, "longest_wrong 超出范围"},
        {"accuracy above 100", [](Json& s) { s["kept"][0]["accuracy"] = 150; },
         "accuracy 超出范围"},
        {"a kept behaviour twice", [](Json& s) { s["kept"].push_back(s["kept"][0]); },
         "出现了两次"},
        {"fewer kept than the top",
         [](Json& s) {
             while (s["kept"].size() >= 5) {
                 s["kept"].erase(s["kept"].size() - 1);
             }
         },
         "kept 的个数与 distinct、top 对不上"},
        {"first after the text kept",
         [](Json& s) { s["kept"][0]["first"] = s["kept"][0]["generated_at"].get<long long>() + 1; },
         "first 超出范围"},
        {"a leaf name twice",
         [](Json& s) {
             s["settings"]["names"] = {"蓝", "蓝"};
         },
         "names"},
        // Every figure consistent, and none of it true.
        {"no wrong call",
         [](Json& s) {
             Json& k = s["kept"][0];
             for (const char* zero : {"wrong", "longest_wrong", "current_wrong"}) {
                 k[zero] = 0;
             }
             k["accuracy"] = 100;
             k["longest_right"] = k["calls"];
             k["current_right"] = k["calls"];
         },
         formulaRefused + "训练期重算为判 "},
        {"another formula's text", [&](Json& s) { s["kept"][0]["formula"] = other; },
         "s2 中的公式“" + other + "”与数据库重新验证的不符：位置 "},
        {"a formula added",
         [](Json& s) {
             Json added = s["kept"][0];
             added["formula"] = "红1*7+蓝";
             added["behaviour"] = "0123456789abcdef";
             s["kept"].push_back(added);
         },
         "s2 中的公式“红1*7+蓝”与数据库重新验证的不符：位置 "},
        {"other calls", [](Json& s) { s["kept"][0]["behaviour"] = "0000000000000001"; },
         formulaRefused + "训练期各期的结果与分片所记不同"},
        {"first moved", [](Json& s) { s["kept"][0]["first"] = s["from"]; },
         formulaRefused + "分片记它的结果最早出现在位置 "},
        {"trained through another draw",
         [](Json& s) { s["trained_through"] = realHistory().issue(0); }, "s2 不是完整的挖掘分片"},
    };
    for (const auto& c : cases) {
        Json edited = second;
        c.edit(edited);
        const auto read = parseShard(edited.dump());
        std::string refusal = read ? "merged" : read.error();
        if (read) {
            const auto merged = mergeShards(realHistory(), {first, *read}, {"s1", "s2"});
            refusal = merged ? "merged" : merged.error();
        }
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.label << ": " << refusal;
    }
    const auto read = parseShard(second.dump());
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(mergeShards(realHistory(), {first, *read}, {"s1", "s2"}));
}

}  // namespace
}  // namespace strikeout
