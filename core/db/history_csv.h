#pragma once
// The draw-history file: a header line, then per draw its issue, date, the front numbers and the
// back numbers (`issue,date,r1,r2,r3,r4,r5,r6,blue` for 双色球, `issue,date,r1,…,r5,b1,b2` for
// 大乐透), optionally followed by the draw's sales and its pool after the draw in 元.
// Every line is checked: an issue of the game's digits seen once, a real YYYY-MM-DD date,
// different front numbers and different back numbers each in their range. The first bad line
// fails the whole read with "line N: reason", quoting at most a short printable prefix of the
// bad field. A UTF-8 byte-order mark is passed over; a file without a single draw fails.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"

namespace strikeout {

// The draws of the file; the sales and pools its lines give go to `money` when given, a row per
// draw that gives either.
Result<std::vector<Draw>> parseHistoryCsv(std::string_view text, const Game& game = kShuangseqiu,
                                          std::vector<DrawPrizes>* money = nullptr);
Result<std::vector<Draw>> readHistoryCsv(const std::string& path, const Game& game = kShuangseqiu,
                                         std::vector<DrawPrizes>* money = nullptr);

// Gives each draw the drawn order (出1..出6) of the draw with the same issue in `ordered`, a
// history read from a file whose reds are in the order drawn. A draw missing there keeps none.
// Fails, naming the issue, when the two disagree on the date, the blue or the set of reds.
Status attachDrawnOrder(std::vector<Draw>& draws, const std::vector<Draw>& ordered);

// True for a real calendar date written YYYY-MM-DD.
bool isIsoDate(std::string_view text);

}  // namespace strikeout
