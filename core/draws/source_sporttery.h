#pragma once
// The sports-lottery site's draw list of 大乐透 (`getHistoryPageListV1`): `{"success":true,
// "errorCode":"0","errorMessage":…,"value":{"pages":…,"pageNo":…,"list":[…]}}`, newest first.
// Each element of `list` is one draw: `lotteryDrawNum` (the issue, "26089"),
// `lotteryDrawTime` ("2026-08-08"), `lotteryDrawResult` ("03 07 12 14 26 05 11": the five front
// numbers ascending, then the two back numbers ascending), `lotteryUnsortDrawresult` (the same in
// the order drawn), `totalSaleAmount` and `poolBalanceAfterdraw` (元 with thousands commas, the
// pool with two decimals, stored rounded to whole 元), and `prizeLevelList`: rows of `prizeLevel`
// ("一等奖", "一等奖(追加)", "二等奖", …, "九等奖"), `stakeCount` and `stakeAmount` (commas; "---"
// where nobody won). Rows of a promotion ("三等奖派奖") were paid to some tickets only, by how they
// were bought, and are not part of the grade's amount. A value no draw of the game can have paid
// (prize_check.h, the fixed grades judged by the tier of the pool before the draw, `poolBalance`)
// is refused by name and left unknown, as every source's are.

#include <string_view>

#include "core/common/result.h"
#include "core/draws/source_draw.h"

namespace strikeout {

// Fails on a text that is no such answer, and on an answer that says it failed (with the site's
// message). A draw whose numbers cannot be read counts as unreadable.
Result<SourceAnswer> parseSportteryAnswer(std::string_view text);

}  // namespace strikeout
