/*
 * Loads a ticket file's plays and totals their checks against one draw. playsOfFile passes a fault
 * from readPlayFile through unchanged and turns an empty file into a fault of its own. checkPlays
 * runs checkPlay on each play in order and adds each result's winnings, unknown amounts, tickets
 * and cost into one PlaysChecked. checkPlaysAt first looks up the stored draw, then hands that
 * draw's payout to checkPlays.
 */
#include "core/prizes/plays_checked.h"

#include "core/tickets/play_text.h"

namespace strikeout {

Result<std::vector<Play>> playsOfFile(const std::string& path, const Game& game) {
    auto plays = readPlayFile(path, game);
    if (!plays) {
        return plays;  // the reason names the file
    }
    if (plays->empty()) {
        return Error{path + "：文件里没有一注"};
    }
    return plays;
}

PlaysChecked checkPlays(const Game& game, const std::vector<Play>& plays, const Draw& draw,
                        const DrawPayout& payout, bool addOn) {
    PlaysChecked checked;
    // Records only whether the draw has prize data; the rule is kept as the same pointer the
    // payout holds.
    checked.prizesKnown = payout.prizes != nullptr;
    checked.rule = payout.rule;
    checked.addOn = addOn;
    for (const Play& play : plays) {
        checked.checks.push_back(checkPlay(game, play, draw, payout, addOn));
        const PlayCheck& check = checked.checks.back();
        checked.won += check.won;
        checked.unknownAmounts += check.unknownAmounts;
        checked.tickets += check.tickets;
        checked.cost += play.cost(addOn);
    }
    return checked;
}

Result<std::optional<PlaysChecked>> checkPlaysAt(Database& db, const std::string& issue,
                                                 const std::vector<Play>& plays, bool addOn) {
    auto stored = storedDrawAt(db, issue);
    if (!stored) {
        return Error{stored.error()};
    }
    // A draw that is not stored gives a successful empty optional, so callers can tell it apart
    // from a lookup error.
    if (!*stored) {
        return std::optional<PlaysChecked>();
    }
    return std::optional<PlaysChecked>(
        checkPlays(db.game(), plays, (*stored)->draw, (*stored)->payout(), addOn));
}

}  // namespace strikeout
