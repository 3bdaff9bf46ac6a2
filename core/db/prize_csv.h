#pragma once
// The prize-history file (data/ssq_prizes.csv): the header line
//   issue,sales,pool,count1,amount1,…,count7,amount7,source
// then one draw a line: a 7-digit issue seen once, whole numbers of 元 and tickets (an empty
// field is unknown) that a draw can have paid (prize_check.h), and the source its values came
// from. The first bad line fails the whole
// read with "line N: reason". A UTF-8 byte-order mark is passed over; CR LF is taken too.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/db/prize_table.h"

namespace strikeout {

Result<std::vector<DrawPrizes>> parsePrizeCsv(std::string_view text);
Result<std::vector<DrawPrizes>> readPrizeCsv(const std::string& path);

}  // namespace strikeout
