#include "core/prizes/draw_payouts.h"

#include <algorithm>

namespace strikeout {

DrawPayouts::DrawPayouts(const Game& game, const std::map<std::string, DrawPrizes>& prizes,
                         std::span<const Draw> draws)
    : game_(&game), prizes_(&prizes) {
    if (std::none_of(game.prizeRules.begin(), game.prizeRules.end(),
                     [](const PrizeRule& rule) { return rule.richPool > 0; })) {
        return;  // no rule of the game looks at the pool
    }
    for (std::size_t i = 0; i + 1 < draws.size(); ++i) {
        const auto before = prizes.find(draws[i + 1].issue);
        if (before != prizes.end() && before->second.pool) {
            poolBefore_.emplace(draws[i].issue, *before->second.pool);
        }
    }
}

DrawPayout DrawPayouts::of(const std::string& issue) const {
    DrawPayout payout;
    payout.rule = prizeRuleAt(*game_, issue);
    if (const auto found = prizes_->find(issue); found != prizes_->end()) {
        payout.prizes = &found->second;
    }
    if (const auto pool = poolBefore_.find(issue); pool != poolBefore_.end()) {
        payout.poolBefore = pool->second;
    }
    return payout;
}

}  // namespace strikeout
