#include "core/prizes/ticket_check.h"

#include <algorithm>
#include <array>

namespace strikeout {
namespace {

// How many numbers of `held` are among `drawn`; the 0 of an unused place matches nothing.
template <std::size_t N, std::size_t M>
int matched(const std::array<int, N>& held, const std::array<int, M>& drawn) {
    int count = 0;
    for (int n : held) {
        count += n != 0 && std::find(drawn.begin(), drawn.end(), n) != drawn.end() ? 1 : 0;
    }
    return count;
}

}  // namespace

TicketCheck checkTicket(const Game& game, const Ticket& ticket, const Draw& draw,
                        const DrawPayout& payout, bool addOn) {
    TicketCheck check;
    check.reds = matched(ticket.reds, draw.reds);
    check.blues = matched(std::array{ticket.blue, game.bluesDrawn > 1 ? ticket.blue2 : 0},
                          std::array{draw.blue, game.bluesDrawn > 1 ? draw.blue2 : 0});
    check.blue = check.blues > 0;
    check.game = &game;
    check.rule = payout.rule;
    if (payout.rule == nullptr) {
        return check;
    }
    check.grade = gradeOfMatch(*payout.rule, check.reds, check.blues,
                               paysOccasionalGrade(*payout.rule, payout.prizes));
    if (check.grade > 0) {
        check.amount = gradeAmount(payout, check.grade);
        if (addOn) {
            check.addOn = addOnAmount(payout, check.grade);
        }
    }
    return check;
}

TicketCheck checkTicket(const Ticket& ticket, const Draw& draw, const DrawPrizes* prizes) {
    return checkTicket(kShuangseqiu, ticket, draw,
                       DrawPayout{&kShuangseqiu.prizeRules.front(), prizes, std::nullopt});
}

}  // namespace strikeout
