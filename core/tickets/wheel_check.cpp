#include "core/tickets/wheel_check.h"

#include <array>

#include "core/tickets/filter_truth.h"
#include "core/tickets/number_pool.h"

namespace strikeout {
namespace {

// Whether some t-subset of an m-subset is held by a ticket: `covered` marks the t-subsets of the
// tickets by rank. The m-subset's t-subsets are taken as index patterns over its positions.
class SubsetCoverage {
public:
    SubsetCoverage(const WheelTask& task, std::span<const NumberSet> positionTickets)
        : t_(task.guarantee.t), tRanks_(task.v(), task.guarantee.t) {
        covered_.assign(static_cast<std::size_t>(tRanks_.count()), 0);
        for (NumberSet ticket : positionTickets) {
            forEachSubset(ticket, t_, [&](NumberSet subset) {
                covered_[static_cast<std::size_t>(tRanks_.rank(subset))] = 1;
            });
        }
        forEachSubset((NumberSet{1} << task.guarantee.m) - 1, t_, [&](NumberSet pattern) {
            std::array<int, kMostRedsDrawn> indices{};
            int i = 0;
            for (; pattern != 0; pattern &= pattern - 1) {
                indices[static_cast<std::size_t>(i++)] = std::countr_zero(pattern);
            }
            patterns_.push_back(indices);
        });
    }

    bool holds(NumberSet subset) const {
        std::array<int, kMostRedsDrawn> positions{};
        int n = 0;
        for (; subset != 0; subset &= subset - 1) {
            positions[static_cast<std::size_t>(n++)] = std::countr_zero(subset);
        }
        for (const auto& pattern : patterns_) {
            NumberSet part = 0;
            for (int j = 0; j < t_; ++j) {
                part |= bitOf(
                    positions[static_cast<std::size_t>(pattern[static_cast<std::size_t>(j)])]);
            }
            if (covered_[static_cast<std::size_t>(tRanks_.rank(part))] != 0) {
                return true;
            }
        }
        return false;
    }

private:
    int t_;
    SubsetRanks tRanks_;
    std::vector<std::uint8_t> covered_;
    std::vector<std::array<int, kMostRedsDrawn>> patterns_;
};

}  // namespace

WheelCheck checkWheel(const WheelTask& task, std::span<const NumberSet> tickets) {
    WheelCheck check;
    const NumberSet pool = setOf(task.numbers);
    std::vector<NumberSet> positionTickets;
    positionTickets.reserve(tickets.size());
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        const std::string which = "第 " + std::to_string(i + 1) + " 注";
        const std::string red = redNumbersWord(*task.game);
        if (countOf(tickets[i]) != task.game->redsDrawn) {
            check.problem = which + "不是 " + std::to_string(task.game->redsDrawn) + " 个" + red;
        } else if ((tickets[i] & task.bankers) != task.bankers) {
            check.problem = which + "少了胆码";
        } else if ((tickets[i] & ~pool & ~task.bankers) != 0) {
            check.problem = which + "有不在所选号码中的" + red;
        } else if (!keptByAll(task.filters, sixOf(tickets[i]), *task.game)) {
            check.problem = which + "不符合缩水条件";
        }
        if (!check.problem.empty()) {
            return check;
        }
        positionTickets.push_back(task.positionsOf(tickets[i]));
    }
    const SubsetCoverage coverage(task, positionTickets);
    auto judge = [&](NumberSet subset) {
        ++check.cases;
        if (!coverage.holds(subset)) {
            if (check.missed++ == 0) {
                check.firstMissed = numbersOf(task.redsOf(subset));
            }
        }
    };
    const int m = task.guarantee.m;
    if (!task.filtered()) {
        forEachSubset((NumberSet{1} << task.v()) - 1, m, judge);
    } else {
        // The m-subsets of the pool found in the reds of the draws the filters keep, each once.
        const SubsetRanks ranks(task.v(), m);
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(ranks.count()), 0);
        forEachKeptCombination(*task.game, task.filters, pool, m, [&](NumberSet draw) {
            const NumberSet inPool = draw & pool;
            if (countOf(inPool) < m) {
                return;
            }
            forEachSubset(task.positionsOf(inPool), m, [&](NumberSet subset) {
                std::uint8_t& once = seen[static_cast<std::size_t>(ranks.rank(subset))];
                if (once == 0) {
                    once = 1;
                    judge(subset);
                }
            });
        });
    }
    check.holds = check.missed == 0;
    return check;
}

std::string checkText(const WheelCheck& check) {
    if (!check.problem.empty()) {
        return check.problem;
    }
    if (check.holds) {
        return "已逐一验证全部 " + std::to_string(check.cases) + " 种情况";
    }
    return "有 " + std::to_string(check.missed) + " 种情况没有保住（共 " +
           std::to_string(check.cases) + " 种），如 " + numbersText(check.firstMissed);
}

}  // namespace strikeout
