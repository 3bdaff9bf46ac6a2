#pragma once
// What the player is told about a back-test, written once for the desktop program and the
// command line.

namespace strikeout::backtest_messages {

// Shown before the reason a formula was refused.
inline constexpr const char* kFormulaError = "公式错误：";
inline constexpr const char* kEmptyHistory = "开奖记录里没有数据，无法验证公式";
inline constexpr const char* kTooFewDrawsForLag =
    "开奖记录的期数不够：公式用到的前几期号码在记录里都没有";
inline constexpr const char* kValuesDoNotFit = "公式的值与开奖记录的期数不符";
inline constexpr const char* kStopped = "验证已停止，统计没有写入";
// After new draws: how many formulas' statistics were brought up to date, or why not.
inline constexpr const char* kLibraryUpdated = "公式统计已更新：";
inline constexpr const char* kLibraryNotUpdated = "公式统计没有更新：";
// 添加公式 with verified rows, none of them ticked.
inline constexpr const char* kTickToAdd = "请勾选要存入公式库的公式";
// A load fills the formula drop-down only; the statistics are listed by a verification.
inline constexpr const char* kLoadedWhere =
    "公式已载入“全部”所在的下拉框；选一条或“全部”，再点右边的“验证公式”，统计才列在下面";

}  // namespace strikeout::backtest_messages
