#include "core/tickets/wheel_task.h"

#include "core/tickets/filter_truth.h"

namespace strikeout {

NumberSet WheelTask::positionsOf(NumberSet reds) const {
    NumberSet positions = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if ((reds & bitOf(numbers[i])) != 0) {
            positions |= bitOf(static_cast<int>(i));
        }
    }
    return positions;
}

NumberSet WheelTask::redsOf(NumberSet positions) const {
    NumberSet reds = 0;
    for (; positions != 0; positions &= positions - 1) {
        reds |= bitOf(numbers[static_cast<std::size_t>(std::countr_zero(positions))]);
    }
    return reds;
}

bool WheelTask::allows(NumberSet positions) const {
    return filters.empty() || keptByAll(filters, sixOf(ticketOf(positions)), *game);
}

std::vector<std::uint8_t> WheelTask::requiredSubsets() const {
    const SubsetRanks ranks(v(), guarantee.m);
    std::vector<std::uint8_t> required(static_cast<std::size_t>(ranks.count()), filtered() ? 0 : 1);
    if (!filtered()) {
        return required;
    }
    const NumberSet pool = setOf(numbers);
    forEachKeptCombination(*game, filters, setOf(numbers), guarantee.m, [&](NumberSet draw) {
        const NumberSet inPool = draw & pool;
        if (countOf(inPool) >= guarantee.m) {
            forEachSubset(positionsOf(inPool), guarantee.m, [&](NumberSet subset) {
                required[static_cast<std::size_t>(ranks.rank(subset))] = 1;
            });
        }
    });
    return required;
}

}  // namespace strikeout
