#pragma once
// What each of a game's draws pays: the rule in force at its issue, its prize data and the pool
// before it, which is the pool after the draw before it. Holds a pointer to the prize data,
// which must outlive it; plain value otherwise, read by any thread.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "core/common/game_rules.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"
#include "core/prizes/prize_rules.h"

namespace strikeout {

class DrawPayouts {
public:
    // `draws`: a run of stored draws, newest first (as the draw table lists them); each draw's
    // pool before is the pool of the draw after it in the run, unknown for the run's oldest.
    DrawPayouts(const Game& game, const std::map<std::string, DrawPrizes>& prizes,
                std::span<const Draw> draws);

    const Game& game() const { return *game_; }
    // The payout of the draw of `issue`; no pool before for an issue outside the run.
    DrawPayout of(const std::string& issue) const;

private:
    const Game* game_;
    const std::map<std::string, DrawPrizes>* prizes_;
    std::map<std::string, std::int64_t> poolBefore_;
};

}  // namespace strikeout
