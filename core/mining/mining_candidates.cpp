#include "core/mining/mining_candidates.h"

namespace strikeout {

MiningCandidates::MiningCandidates(const MiningSettings& settings, const Game& game)
    : space_(settings.names.empty()
                 ? FormulaSpace::overGameNames(game, settings.leaves)
                 : FormulaSpace(settings.names, settings.leaves, largestConstant(game))),
      seed_(settings.seed),
      exhaustive_(space_.size() <= static_cast<Rank>(settings.count)),
      planned_(exhaustive_ ? static_cast<long long>(space_.size()) : settings.count) {}

MinedFormula MiningCandidates::at(long long position) const {
    const Rank rank = exhaustive_
                          ? static_cast<Rank>(position)
                          : sampledRank(seed_, static_cast<std::uint64_t>(position), space_.size());
    return space_.formulaAt(rank);
}

}  // namespace strikeout
