#pragma once
// What the player is told about chance and significance, written once for the desktop program
// and the command line.

namespace strikeout::analysis_messages {

inline constexpr const char* kCountTooSmall = "次数至少为 1";
inline constexpr const char* kKillAtTooSmall = "杀号门槛至少为 1";
inline constexpr const char* kTargetsTooSmall = "回测期数至少为 1";
inline constexpr const char* kStopped = "分析已停止";
inline constexpr const char* kStrategyNoClassKinds =
    "策略回测只按杀号、杀尾或定胆公式做，不能用路或段";
// What q<0.05 means, as a tip beside it.
inline constexpr const char* kQValueTip =
    "公式一多，总有几条碰巧显得好。q 值把这点算进去：q<0.05 的公式，碰巧好成这样的可能不到"
    "百分之五。p 值是单看一条公式时，随机猜也能这样好的概率，越小越不像碰巧";
// What a chart or a list shows while the run that redraws it works.
inline constexpr const char* kWorking = "计算中…";
inline constexpr const char* kTooFewDraws = "开奖记录不足两期，无法与随机比较";
// The report of a long library waits in a temporary file until its q-values are known.
inline constexpr const char* kSpoolFailed = "报告的临时文件无法写入：";
inline constexpr const char* kSpoolNotOpen = "没有打开";
inline constexpr const char* kSpoolCut = "内容不完整";

// Verdict parts: "按此条件杀号 N 期：共杀 K 个，错杀 W 个；随机平均错杀 E 个，<judgement>（p=P）".
inline constexpr const char* kVerdictTargets = "按此条件杀号 ";
inline constexpr const char* kVerdictSkipped = "（另有 %d 期参考期数不足，未回测）";
inline constexpr const char* kVerdictKilled = " 期：共杀 ";
inline constexpr const char* kVerdictWrong = " 个，错杀 ";
inline constexpr const char* kVerdictChance = " 个；随机平均错杀 ";
inline constexpr const char* kVerdictUnit = " 个，";
inline constexpr const char* kFewerThanChance = "错杀显著少于随机";
inline constexpr const char* kMoreThanChance = "错杀显著多于随机";
inline constexpr const char* kNoDifference = "无显著差别";
inline constexpr const char* kNothingKilled = "没有杀号，无从比较";
// A tail kill says "按此条件杀尾 N 期：共杀 K 个（T 个尾），错杀 W 个；…".
inline constexpr const char* kVerdictTailTargets = "按此条件杀尾 ";
inline constexpr const char* kVerdictTailsWrong = " 个（%lld 个尾），错杀 ";
// Picks: "按此条件定胆 N 期：共选 K 个，选中 H 个；随机平均选中 E 个，<judgement>（p=P）".
inline constexpr const char* kVerdictPickTargets = "按此条件定胆 ";
inline constexpr const char* kVerdictPicked = " 期：共选 ";
inline constexpr const char* kVerdictCame = " 个，选中 ";
inline constexpr const char* kVerdictPickChance = " 个；随机平均选中 ";
inline constexpr const char* kMoreCameThanChance = "选中显著多于随机";
inline constexpr const char* kFewerCameThanChance = "选中显著少于随机";
inline constexpr const char* kNothingPicked = "没有选号，无从比较";

// A formula's p-values in words.
inline constexpr const char* kBetterThanChance = "（好于随机）";
inline constexpr const char* kLikeChance = "（与随机无显著差别）";
inline constexpr const char* kChanceRight = "；随机猜对 ";

// The library against chance leaves out the formulas that mining picked on the same draws.
inline constexpr const char* kMinedLeftOut =
    "另有 %lld 条由挖掘选出的公式未计入：它们是在这些开奖上选出的，只看加入后的记录";
inline constexpr const char* kOtherKindsLeftOut =
    "另有 %lld 条杀尾或定胆公式未计入：此图按杀号的机会比较";

// The red and blue pages' status line after a search: "随机约 E 条会通过".
inline constexpr const char* kExpectedPassesPrefix = "随机约 ";
inline constexpr const char* kExpectedPassesSuffix = " 条会通过";

}  // namespace strikeout::analysis_messages
