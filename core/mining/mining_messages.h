#pragma once
// What the player is told about formula mining, written once for the desktop program and the
// command line.

namespace strikeout::mining_messages {

inline constexpr const char* kLeavesOutOfRange = "公式大小（叶子数）必须是 1 到 %d";
inline constexpr const char* kCountTooSmall = "生成个数至少为 1";
inline constexpr const char* kTopTooSmall = "保留个数至少为 1";
inline constexpr const char* kHoldoutTooSmall = "留出期数至少为 1";
inline constexpr const char* kTooFewDraws = "开奖记录不足：留出最近 %d 期后，训练期不足两期";
inline constexpr const char* kUnknownName = "不认识的名称“%s”";
inline constexpr const char* kNamesNotOfGame = "挖掘所用的名称不是这个游戏的号码：";
inline constexpr const char* kStopped = "挖掘已停止，以下是已排好的结果";

// Verdict: "训练期最好的 N 个公式在最近 H 期平均准确率 A%，随机 C%：<judgement>".
inline constexpr const char* kVerdict =
    "训练期最好的 %d 个公式在最近 %d 期平均准确率 %.2f%%，随机 %.2f%%：%s";
inline constexpr const char* kNothingFound = "没有发现真正有效的公式";
inline constexpr const char* kSomeSignificant =
    "其中 %d 个在留出期扣除碰巧之后仍显著好于随机（q<0.05）";
inline constexpr const char* kNothingKept = "没有通过训练期回测的公式，无从比较";

// Mining in shards and merging them.
inline constexpr const char* kPartOutOfRange = "分片必须写成 K/N：N 是 1 到 %d，K 是 1 到 N";
inline constexpr const char* kNoShards = "没有要合并的分片";
// A shard of one game offered to the other's database: the shard's file and the two games.
inline constexpr const char* kOtherGame = "%s 是%s的挖掘分片，数据库是%s的，不能合并";
inline constexpr const char* kOtherShardCount = "%s 是 %d 片中的一片，%s 是 %d 片中的一片";
inline constexpr const char* kOtherSettings = "%s 与 %s 的挖掘设置不同";
inline constexpr const char* kOtherHistory = "%s 与 %s 训练用的开奖记录不同";
inline constexpr const char* kNotAShard = "%s 不是完整的挖掘分片";
inline constexpr const char* kShardTwice = "分片 %d/%d 给了两次：%s 和 %s";
inline constexpr const char* kShardsMissing = "缺少分片 %s（共 %d 片）";
// A kept formula of a shard that the database's draws do not bear out: the shard's file, the
// formula and why.
inline constexpr const char* kFormulaDisagrees = "%s 中的公式“%s”与数据库重新验证的不符：%s";
inline constexpr const char* kNotThatCandidate =
    "位置 %lld（generated_at）的候选公式是“%s”，不是它";
inline constexpr const char* kFailsOnTraining = "它在训练期有算不出的一期，不会被保留";
inline constexpr const char* kOtherRecord = "训练期重算为%s，分片记为%s";
inline constexpr const char* kRecord = "判 %d 次、错 %d 次，%s";
// A tail kill's record: the broad calls kill four front numbers or two back numbers, named by
// the game's short words (红, 蓝; 前, 后).
inline constexpr const char* kTailRecord = "判 %d 次、错 %d 次（其中杀四个%s或两个%s %d 次），%s";
inline constexpr const char* kClassRecord = "判 %d 次、错 %d 次（其中杀号码较多的一类 %d 次），%s";
inline constexpr const char* kOtherCalls = "训练期各期的结果与分片所记不同";
inline constexpr const char* kOtherFirst =
    "分片记它的结果最早出现在位置 %lld（first），那里的候选公式“%s”对不上";
inline constexpr const char* kHistoryDiffers =
    "分片训练用的开奖记录（最新 %s 期，共 %d 期，摘要 %s）与数据库的（最新 %s 期，共 %d 期，摘要 "
    "%s）不同";

// Adding the kept formulas to the library.
inline constexpr const char* kAdded = "已加入公式库 %d 个（其余 %d 个已在库中）";
inline constexpr const char* kNotAdded = "未加入 %s：%s";
inline constexpr const char* kTickFirst = "请先勾选要加入公式库的公式";

}  // namespace strikeout::mining_messages
