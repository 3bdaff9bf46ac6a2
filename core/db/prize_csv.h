#pragma once
// The prize-history file of a game (data/ssq_prizes.csv, data/dlt_prizes.csv): the header line
//   issue,sales,pool,count1,amount1,…,countN,amountN,source
// with a count and an amount for each grade of the game's rules (双色球 7, 大乐透 9), and for a
// game with 追加 the columns addon_count1,addon_amount1,addon_count2,addon_amount2 before the
// source; then one draw a line: an issue of the game's digits seen once, whole numbers of 元 and
// tickets (an empty field is unknown) that a draw of the game can have paid (prize_check.h), and
// the source its values came from. The first bad line fails the whole read with "line N:
// reason". A UTF-8 byte-order mark is passed over; CR LF is taken too.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/db/prize_table.h"

namespace strikeout {

// The header line of the game's file (without its line end), and the fields of a line between
// the issue and the source, in order (prize_check.h's field numbers).
std::string prizeCsvHeader(const Game& game);
std::vector<int> prizeCsvFields(const Game& game);

Result<std::vector<DrawPrizes>> parsePrizeCsv(std::string_view text,
                                              const Game& game = kShuangseqiu);
Result<std::vector<DrawPrizes>> readPrizeCsv(const std::string& path,
                                             const Game& game = kShuangseqiu);

}  // namespace strikeout
