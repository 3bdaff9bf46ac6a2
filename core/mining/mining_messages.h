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
inline constexpr const char* kStopped = "挖掘已停止，以下是已排好的结果";

// Verdict: "训练期最好的 N 个公式在最近 H 期平均准确率 A%，随机 C%：<judgement>".
inline constexpr const char* kVerdict =
    "训练期最好的 %d 个公式在最近 %d 期平均准确率 %.2f%%，随机 %.2f%%：%s";
inline constexpr const char* kNothingFound = "没有发现真正有效的公式";
inline constexpr const char* kSomeSignificant = "其中 %d 个在留出期显著好于随机（q<0.05）";
inline constexpr const char* kNothingKept = "没有通过训练期回测的公式，无从比较";

// Adding the kept formulas to the library.
inline constexpr const char* kAdded = "已加入公式库 %d 个（其余 %d 个已在库中）";
inline constexpr const char* kNotAdded = "未加入 %s：%s";
inline constexpr const char* kTickFirst = "请先勾选要加入公式库的公式";

}  // namespace strikeout::mining_messages
