#pragma once
// The candidates a mining run of given settings tries on a game's history, by generation
// position: the formulas over the settings' names (none given: every name of the game) and the
// game's constants, every formula of the space in rank order when the space holds no more than the
// settings' count, otherwise `count` ranks drawn from the seed. A shard's candidates are a range of
// these positions, so the formula at a position is the same for the run, for any shard and for the
// merge that checks it.

#include "core/mining/formula_mining.h"
#include "core/mining/formula_space.h"

namespace strikeout {

class MiningCandidates {
public:
    MiningCandidates(const MiningSettings& settings, const Game& game);

    const FormulaSpace& space() const { return space_; }
    // Every formula of the space is tried.
    bool exhaustive() const { return exhaustive_; }
    // The number of candidates.
    long long planned() const { return planned_; }
    // The candidate at `position` (0 <= position < planned()).
    MinedFormula at(long long position) const;

private:
    FormulaSpace space_;
    std::uint64_t seed_;
    bool exhaustive_;
    long long planned_;
};

}  // namespace strikeout
