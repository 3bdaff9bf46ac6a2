#include "app/analysis/offered_guarantees.h"

namespace strikeout {

std::vector<Guarantee> offeredGuarantees(const Game& game) {
    std::vector<Guarantee> all;
    for (int m = game.redsDrawn; m >= 1; --m) {
        for (int t = m; t >= 1; --t) {
            all.push_back(Guarantee{m, t});
        }
    }
    return all;
}

}  // namespace strikeout
