#include "core/prizes/money_replay.h"

#include <cstdio>
#include <string>

#include "core/common/number_text.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/red_set.h"

namespace strikeout {
namespace {

struct TicketBits {
    NumberSet reds = 0;
    int blue = 0;
};

std::string fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

MoneyReplay replayTickets(std::span<const Ticket> tickets, std::span<const Draw> draws,
                          const std::map<std::string, DrawPrizes>& prizes) {
    MoneyReplay replay;
    if (tickets.empty() || draws.empty()) {
        return replay;
    }
    std::vector<TicketBits> bits;
    bits.reserve(tickets.size());
    for (const Ticket& ticket : tickets) {
        bits.push_back({setOf(ticket.reds), ticket.blue});
    }
    std::array<double, kPrizeGrades> chance{};
    for (int g = 1; g <= kPrizeGrades; ++g) {
        chance[static_cast<std::size_t>(g - 1)] = gradeChance(g);
    }
    const auto ticketCount = static_cast<std::int64_t>(tickets.size());
    const double many = static_cast<double>(ticketCount);
    replay.draws = static_cast<int>(draws.size());
    replay.tickets = ticketCount;
    replay.perDraw.reserve(draws.size());
    for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
        const auto found = prizes.find(draw->issue);
        const DrawPrizes* paid = found != prizes.end() ? &found->second : nullptr;
        const bool occasional = paysOccasionalGrade(paid);
        replay.drawsWithoutPrizes += paid == nullptr ? 1 : 0;
        replay.drawsPayingOccasional += occasional ? 1 : 0;

        // The grade of every match in this draw, and how many tickets won each.
        std::array<std::array<int, 2>, 7> grade{};
        for (int k = 0; k <= kGameRules.redsDrawn; ++k) {
            grade[static_cast<std::size_t>(k)] = {gradeOfMatch(k, false, occasional),
                                                  gradeOfMatch(k, true, occasional)};
        }
        const NumberSet drawn = setOf(draw->reds);
        std::array<std::int64_t, kPrizeGrades + 1> winners{};
        for (const TicketBits& ticket : bits) {
            const int k = countOf(ticket.reds & drawn);
            ++winners[static_cast<std::size_t>(
                grade[static_cast<std::size_t>(k)][ticket.blue == draw->blue ? 1 : 0])];
        }

        DrawMoney money{draw->issue, ticketCount * kGameRules.ticketPrice, 0, 0, 0};
        bool floatingUnknown = false;
        for (int g = 1; g <= kPrizeGrades; ++g) {
            const auto i = static_cast<std::size_t>(g - 1);
            const std::optional<std::int64_t> amount = gradeAmount(paid, g);
            const std::int64_t won = winners[i + 1];
            replay.wins[i] += won;
            if (amount) {
                money.won += won * *amount;
            } else {
                money.unknownAmounts += won;
            }
            if (g == kOccasionalGrade && !occasional) {
                continue;
            }
            const double expected = many * chance[i];
            replay.expectedWins[i] += expected;
            if (amount) {
                money.expectedByChance += expected * static_cast<double>(*amount);
            } else {
                floatingUnknown = true;
            }
        }
        replay.drawsFloatingUnknown += floatingUnknown ? 1 : 0;
        replay.cost += money.cost;
        replay.won += money.won;
        replay.unknownAmounts += money.unknownAmounts;
        replay.expectedByChance += money.expectedByChance;
        replay.perDraw.push_back(std::move(money));
    }
    return replay;
}

std::string moneyVerdict(const MoneyReplay& replay, bool grouped) {
    const auto whole = [grouped](std::int64_t value) {
        return grouped ? groupedInteger(value) : std::to_string(value);
    };
    const auto cents = [grouped](double value) {
        const std::string text = fixed2(value);
        if (!grouped) {
            return text;
        }
        const auto point = text.find('.');
        return groupedInteger(std::stoll(text.substr(0, point))) + text.substr(point);
    };
    const std::string returned =
        replay.cost > 0
            ? fixed2(100.0 * static_cast<double>(replay.won) / static_cast<double>(replay.cost)) +
                  "%"
            : "—";
    std::string line = "花费 " + whole(replay.cost) + " 元，中奖 " + whole(replay.won) +
                       " 元（返还 " + returned + "）；随机买同样多注平均中奖 " +
                       cents(replay.expectedByChance) + " 元";
    if (replay.unknownAmounts > 0) {
        line += "；另有 " + std::to_string(replay.unknownAmounts) + " 注中奖金额不明";
    }
    return line;
}

}  // namespace strikeout
