#pragma once
// The pool: the red and blue numbers a player keeps (those left after the kills, ticked by
// hand or typed), from which the tickets are made. Plain values; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/tickets/red_set.h"

namespace strikeout {

struct NumberPool {
    std::vector<int> reds;   // 6..33 distinct reds, smallest first
    std::vector<int> blues;  // 0..16 distinct blues, smallest first; none: red sets only

    // Bit n for red n.
    NumberSet redSet() const { return setOf(reds); }
};

// The fewest reds of a pool: one ticket's worth.
inline constexpr int kFewestPoolReds = 6;

// Numbers as typed: separated by commas ("," "，" "、") or blanks, "5-9" for a run, full-width
// forms read as plain ones ("１－５"); each from `least` to `most`. Sorted, each once. Fails
// naming the first word that is not a number of that range, or a number given twice.
Result<std::vector<int>> parseNumberList(std::string_view text, int least, int most);

// A pool of these numbers: 6..33 reds of 1..33, 0..16 blues of 1..16, none twice.
Result<NumberPool> makeNumberPool(std::vector<int> reds, std::vector<int> blues);

// "01 05 12" (two digits each, blank between).
std::string numbersText(const std::vector<int>& numbers);

}  // namespace strikeout
