#pragma once
// A ticket file's plays (单式, 复式, 胆拖) checked against one draw, as the command line's `check`
// and the 投注 page show them: each play's line with what its tickets won, and the tickets, cost
// and money won in one line (ticketsCheckedSummary).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"
#include "core/prizes/play_check.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/tickets_checked.h"
#include "core/tickets/play.h"

namespace strikeout {

// The plays of `game` in the file at `path` (readPlayFile); a fault names the file: "PATH：第 3
// 行：…", and a file without a play is one ("PATH：文件里没有一注").
Result<std::vector<Play>> playsOfFile(const std::string& path, const Game& game = kShuangseqiu);

struct PlaysChecked : CheckedMoney {
    std::vector<PlayCheck> checks;  // one a play, in file order
    std::int64_t tickets = 0;       // the single tickets of every play
};

// The plays of `game` against the draw; `addOn`: bought with 追加.
PlaysChecked checkPlays(const Game& game, const std::vector<Play>& plays, const Draw& draw,
                        const DrawPayout& payout, bool addOn = false);

// The plays checked against the stored draw `issue` of the database's game (storedDrawAt);
// nullopt when no draw of that issue is stored.
Result<std::optional<PlaysChecked>> checkPlaysAt(Database& db, const std::string& issue,
                                                 const std::vector<Play>& plays,
                                                 bool addOn = false);

}  // namespace strikeout
