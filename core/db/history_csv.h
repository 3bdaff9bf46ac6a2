#pragma once
// The draw-history file: a header line, then `issue,date,r1,r2,r3,r4,r5,r6,blue` per draw.
// Every line is checked: a 7-digit issue seen once, a real YYYY-MM-DD date, six different reds
// of 1 to 33, a blue of 1 to 16. The first bad line fails the whole read with "line N: reason",
// quoting at most a short printable prefix of the bad field. A UTF-8 byte-order mark is passed
// over; a file without a single draw fails.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/db/draw.h"

namespace strikeout {

Result<std::vector<Draw>> parseHistoryCsv(std::string_view text);
Result<std::vector<Draw>> readHistoryCsv(const std::string& path);

// Gives each draw the drawn order (出1..出6) of the draw with the same issue in `ordered`, a
// history read from a file whose reds are in the order drawn. A draw missing there keeps none.
// Fails, naming the issue, when the two disagree on the date, the blue or the set of reds.
Status attachDrawnOrder(std::vector<Draw>& draws, const std::vector<Draw>& ordered);

// True for a real calendar date written YYYY-MM-DD.
bool isIsoDate(std::string_view text);

}  // namespace strikeout
