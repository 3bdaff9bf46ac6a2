#include "core/common/game_rules.h"

namespace strikeout {

const Game* gameOfWord(std::string_view word) {
    for (const Game* game : kGames) {
        if (game->word == word) {
            return game;
        }
    }
    return nullptr;
}

const PrizeRule* prizeRuleAt(const Game& game, std::string_view issue) {
    const PrizeRule* inForce = nullptr;
    for (const PrizeRule& rule : game.prizeRules) {
        if (rule.fromIssue <= issue) {
            inForce = &rule;
        }
    }
    return inForce;
}

}  // namespace strikeout
