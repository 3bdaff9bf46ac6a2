#pragma once
// The plays 我的投注 records, read from what the player typed or from a ticket file and kept as
// one line each in the form the ticket files are written in.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/draw.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/play.h"

namespace strikeout {

// The play of one line of any form (单式, 复式, 胆拖), as it is kept ("01 05 12 18 25 33+07",
// "01 05#12 18 25 31 33+07"); fails saying what is wrong.
Result<std::string> playLineOf(std::string_view line, const Game& game);

// The plays of a text, one a line, as typed in the window: fails with the first bad line
// ("第 3 行：…"), or a text without a play.
Result<std::vector<std::string>> playLinesOfText(std::string_view text, const Game& game);

// The plays of a ticket file, one a line; fails naming the file and its first bad line, or a
// file without a play.
Result<std::vector<std::string>> playLinesOfFile(const std::string& path, const Game& game);

// A play against its draw: the single tickets it stands for, each winning its own highest grade.
struct PlayJudged {
    Play play;
    std::int64_t tickets = 0;                               // single tickets, each bought once
    std::array<std::int64_t, kMostPrizeGrades + 1> wins{};  // wins[g]: tickets winning grade g
    std::int64_t won = 0;                                   // 元, the known amounts, bought once
    std::int64_t unknownAmounts = 0;  // winning tickets whose amount is unknown
};

// The play (as playLineOf keeps it) against the draw under the payout's rule; `addOn`: bought
// with 追加. Fails on a play that no longer reads.
Result<PlayJudged> judgePlay(const Game& game, const std::string& play, const Draw& draw,
                             const DrawPayout& payout, bool addOn);

}  // namespace strikeout
