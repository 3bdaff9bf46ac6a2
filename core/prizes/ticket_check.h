#pragma once
// A ticket against a draw: the front and back numbers it matched, the grade it won, and what
// the draw paid for that grade (and, for a ticket bought with 追加, what 追加 added).

#include <cstdint>
#include <optional>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

struct TicketCheck {
    int reds = 0;       // drawn front numbers the ticket holds
    bool blue = false;  // the ticket holds a drawn back number (双色球: the blue)
    int grade = 0;      // 1..the rule's grades; 0: no prize
    // 元 the draw paid for the grade (see gradeAmount); nullopt without a grade, or when the
    // amount is unknown.
    std::optional<std::int64_t> amount;
    int blues = 0;  // drawn back numbers the ticket holds
    // 元 追加 added (see addOnAmount), for a ticket bought with it and a grade; nullopt
    // otherwise, and when unknown.
    std::optional<std::int64_t> addOn;
    const Game* game = &kShuangseqiu;
    const PrizeRule* rule = nullptr;  // the rule in force; null when none is held
};

// The ticket of `game` against the draw under the payout's rule; no grade when no rule is held.
TicketCheck checkTicket(const Game& game, const Ticket& ticket, const Draw& draw,
                        const DrawPayout& payout, bool addOn = false);

// 双色球: `prizes`, the draw's prize data, null when it has none (grades 3 to 6 then pay their
// fixed amounts, and the occasional grade 7 is not paid).
TicketCheck checkTicket(const Ticket& ticket, const Draw& draw, const DrawPrizes* prizes);

}  // namespace strikeout
