#pragma once
// A play against a draw: the single tickets it stands for, each winning its own highest grade.
// The tickets are counted, never listed: how many hold r drawn front numbers and b drawn back
// numbers follows from how many drawn numbers the play's bankers and drags hold on each side
// (with h of a side's t drags drawn and k picked from them, C(h, i)·C(t − h, k − i) tickets hold
// i drawn drags). Plain functions; any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/ticket_check.h"
#include "core/tickets/play.h"

namespace strikeout {

// tickets[r][b]: the play's tickets that hold r of the drawn front numbers and b of the back.
using MatchCounts = std::array<std::array<std::int64_t, kMostBluesDrawn + 1>, kMostRedsDrawn + 1>;

// The play's tickets by how many of `drawnReds` and `drawnBlues` each holds.
MatchCounts playMatches(const Play& play, NumberSet drawnReds, NumberSet drawnBlues);

struct PlayCheck {
    std::int64_t tickets = 0;  // the single tickets of the play
    int reds = 0;              // drawn front numbers the play holds
    int blues = 0;             // drawn back numbers the play holds
    MatchCounts matches{};
    std::array<std::int64_t, kMostPrizeGrades> wins{};  // wins[g - 1]: tickets of grade g
    std::int64_t won = 0;             // 元, the known amounts (追加's included)
    std::int64_t addOnWon = 0;        // 元 of `won` that 追加 added
    std::int64_t unknownAmounts = 0;  // winning tickets whose amount is unknown
    // A 单式's ticket checked as one ticket (checkTicket); none for the other forms.
    std::optional<TicketCheck> single;
    const Game* game = &kShuangseqiu;
    const PrizeRule* rule = nullptr;  // the rule in force; null when none is held

    std::int64_t winningTickets() const;
};

// The play of `game` against the draw under the payout's rule; `addOn`: bought with 追加. No
// grade when no rule is held.
PlayCheck checkPlay(const Game& game, const Play& play, const Draw& draw, const DrawPayout& payout,
                    bool addOn = false);

// A 单式 as ticketCheckLine writes it; the others "01 05 12 18 25 31 33+07  复式 7 注，红球中 6
// 个，蓝球中：一等奖 1 注，三等奖 6 注，共 X 元" (or "…：未中奖"), with 追加's share "（其中追加 Y
// 元）" and "，另有 N 注奖金不明" for winning tickets of unknown amount.
std::string playCheckLine(const Play& play, const PlayCheck& check);

}  // namespace strikeout
