#pragma once
// The pool: the red and blue numbers a player keeps (those left after the kills, ticked by
// hand or typed), from which the tickets are made. Plain values; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/tickets/red_set.h"

namespace strikeout {

struct NumberPool {
    std::vector<int>
        reds;  // distinct reds (front numbers), smallest first: a ticket's worth or more
    std::vector<int> blues;  // distinct blues (back numbers), smallest first; none: red sets only

    // Bit n for red n.
    NumberSet redSet() const { return setOf(reds); }
};

// Numbers as typed: separated by commas ("," "，" "、") or blanks, "5-9" for a run, full-width
// forms read as plain ones ("１－５"); each from `least` to `most`. Sorted, each once. Fails
// naming the first word that is not a number of that range, or a number given twice.
Result<std::vector<int>> parseNumberList(std::string_view text, int least, int most);

// A pool of these numbers of the game, none twice: a ticket's reds or more (双色球 6..33 of
// 1..33, 大乐透 5..35 of 1..35), and no blues or a ticket's blues or more (双色球 1..16 of 1..16,
// 大乐透 2..12 of 1..12).
Result<NumberPool> makeNumberPool(std::vector<int> reds, std::vector<int> blues,
                                  const Game& game = kShuangseqiu);

// "01 05 12" (two digits each, blank between).
std::string numbersText(const std::vector<int>& numbers);

// What the game's front numbers are called where they are counted: "红球" (6 个红球), "前区号码"
// (5 个前区号码); and its back numbers: "蓝球", "后区号码".
std::string redNumbersWord(const Game& game);
std::string blueNumbersWord(const Game& game);

// What a pool's fields ask for: "6–33 个红球，如 1,5,12,18,25,33" (大乐透 "5–35 个前区号码，如
// 1,5,12,18,25") and "蓝球，如 3,7" ("后区号码，如 3,7").
std::string poolRedsHint(const Game& game);
std::string poolBluesHint(const Game& game);

}  // namespace strikeout
