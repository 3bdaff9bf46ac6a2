#include "core/prizes/money_replay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/common/number_text.h"
#include "core/prizes/play_check.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/red_set.h"

namespace strikeout {
namespace {

// A single ticket's front and back numbers as sets.
struct TicketBits {
    NumberSet reds = 0;
    NumberSet blues = 0;
};

constexpr NumberSet kUnusedPlace = 1;  // bit 0: the number 0 of a place the game leaves empty

std::string fixed2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

std::int64_t& MoneyReplay::winsOf(int grade) {
    const auto i = static_cast<std::size_t>(grade - 1);
    return grade <= kPrizeGrades ? wins[i] : moreWins[i - kPrizeGrades];
}

double& MoneyReplay::expectedWinsOf(int grade) {
    const auto i = static_cast<std::size_t>(grade - 1);
    return grade <= kPrizeGrades ? expectedWins[i] : moreExpectedWins[i - kPrizeGrades];
}

const Draw* firstDrawWithoutRule(const Game& game, std::span<const Draw> draws) {
    for (const Draw& draw : draws) {
        if (prizeRuleAt(game, draw.issue) == nullptr) {
            return &draw;
        }
    }
    return nullptr;
}

MoneyReplay replayTickets(const DrawPayouts& payouts, std::span<const Ticket> tickets,
                          std::span<const Draw> draws, bool addOn) {
    std::vector<Play> plays;
    plays.reserve(tickets.size());
    for (const Ticket& ticket : tickets) {
        plays.push_back(singlePlay(ticket, payouts.game()));
    }
    return replayPlays(payouts, plays, draws, addOn);
}

MoneyReplay replayPlays(const DrawPayouts& payouts, std::span<const Play> plays,
                        std::span<const Draw> draws, bool addOn) {
    MoneyReplay replay;
    replay.addOn = addOn;
    if (plays.empty() || draws.empty()) {
        return replay;
    }
    const Game& game = payouts.game();
    // 单式 are judged by their matches alone; the other forms by their counts of tickets.
    std::vector<TicketBits> singles;
    std::vector<Play> others;
    std::int64_t ticketCount = 0;
    for (const Play& play : plays) {
        if (play.tickets() == 1) {
            singles.push_back(
                {play.front.bankers | play.front.drags, play.back.bankers | play.back.drags});
        } else {
            others.push_back(play);
        }
        ticketCount += play.tickets();
    }
    const double many = static_cast<double>(ticketCount);
    const std::int64_t price = game.ticketPrice + (addOn ? game.addOnPrice : 0);
    replay.draws = static_cast<int>(draws.size());
    replay.tickets = ticketCount;
    replay.perDraw.reserve(draws.size());
    const PrizeRule* chanceRule = nullptr;  // the rule whose chances `chance` holds
    std::array<double, kMostPrizeGrades> chance{};
    for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
        const DrawPayout payout = payouts.of(draw->issue);
        DrawMoney money{draw->issue, ticketCount * price, 0, 0, 0};
        replay.drawsWithoutPrizes += payout.prizes == nullptr ? 1 : 0;
        if (payout.rule == nullptr) {
            replay.cost += money.cost;
            replay.perDraw.push_back(std::move(money));
            continue;
        }
        const PrizeRule& rule = *payout.rule;
        replay.grades = std::max(replay.grades, rule.grades);
        if (chanceRule != &rule) {
            chanceRule = &rule;
            for (int g = 1; g <= rule.grades; ++g) {
                chance[static_cast<std::size_t>(g - 1)] = gradeChance(game, rule, g);
            }
        }
        const bool occasional = paysOccasionalGrade(rule, payout.prizes);
        replay.drawsPayingOccasional += occasional ? 1 : 0;

        // The grade of every match in this draw, and how many tickets won each.
        std::array<std::array<int, kMostBluesDrawn + 1>, kMostRedsDrawn + 1> grade{};
        for (int r = 0; r <= game.redsDrawn; ++r) {
            for (int b = 0; b <= game.bluesDrawn; ++b) {
                grade[static_cast<std::size_t>(r)][static_cast<std::size_t>(b)] =
                    gradeOfMatch(rule, r, b, occasional);
            }
        }
        const NumberSet drawn = setOf(draw->reds) & ~kUnusedPlace;
        const NumberSet drawnBlues = setOf({draw->blue, draw->blue2}) & ~kUnusedPlace;
        std::array<std::int64_t, kMostPrizeGrades + 1> winners{};
        for (const TicketBits& ticket : singles) {
            const int r = countOf(ticket.reds & drawn);
            const int b = countOf(ticket.blues & drawnBlues);
            ++winners[static_cast<std::size_t>(
                grade[static_cast<std::size_t>(r)][static_cast<std::size_t>(b)])];
        }
        for (const Play& play : others) {
            const MatchCounts counts = playMatches(play, drawn, drawnBlues);
            for (std::size_t r = 0; r <= static_cast<std::size_t>(game.redsDrawn); ++r) {
                for (std::size_t b = 0; b <= static_cast<std::size_t>(game.bluesDrawn); ++b) {
                    winners[static_cast<std::size_t>(grade[r][b])] += counts[r][b];
                }
            }
        }

        bool amountUnknown = false;
        bool tierUnknown = false;
        for (int g = 1; g <= rule.grades; ++g) {
            const auto i = static_cast<std::size_t>(g - 1);
            const std::optional<std::int64_t> amount = paidAmount(payout, g, addOn);
            tierUnknown = tierUnknown || (!amount && !rule.floating(g));
            const std::int64_t won = winners[i + 1];
            replay.winsOf(g) += won;
            if (amount) {
                money.won += won * *amount;
            } else {
                money.unknownAmounts += won;
            }
            if (g == rule.occasionalGrade && !occasional) {
                continue;
            }
            const double expected = many * chance[i];
            replay.expectedWinsOf(g) += expected;
            if (amount) {
                money.expectedByChance += expected * static_cast<double>(*amount);
            } else {
                amountUnknown = true;
            }
        }
        replay.drawsFloatingUnknown += amountUnknown && !tierUnknown ? 1 : 0;
        replay.drawsTierUnknown += tierUnknown ? 1 : 0;
        replay.cost += money.cost;
        replay.won += money.won;
        replay.unknownAmounts += money.unknownAmounts;
        replay.expectedByChance += money.expectedByChance;
        replay.perDraw.push_back(std::move(money));
    }
    return replay;
}

MoneyReplay replayTickets(std::span<const Ticket> tickets, std::span<const Draw> draws,
                          const std::map<std::string, DrawPrizes>& prizes) {
    return replayTickets(DrawPayouts(kShuangseqiu, prizes, draws), tickets, draws);
}

std::string moneyReplayNotes(const Game& game, const MoneyReplay& replay) {
    std::string notes;
    if (replay.drawsWithoutPrizes > 0) {
        const std::string fixed =
            game.prizeRules.size() == 1 ? fixedGradesText(game.prizeRules.front()) : "固定奖级";
        notes += std::to_string(replay.drawsWithoutPrizes) + " 期没有奖金数据，" + fixed +
                 "按固定奖金计\n";
    }
    if (replay.drawsTierUnknown > 0) {
        notes += std::to_string(replay.drawsTierUnknown) +
                 " 期开奖前的奖池不明，固定奖级的金额不明，随机平均中按 0 计\n";
    }
    if (replay.drawsFloatingUnknown > 0) {
        notes += std::to_string(replay.drawsFloatingUnknown) +
                 " 期的一等奖或二等奖金额不明，随机平均中按 0 计\n";
    }
    for (const PrizeRule& rule : game.prizeRules) {
        if (rule.occasionalGrade > 0) {
            notes += gradeName(game, rule.occasionalGrade) + "只在开出它的 " +
                     std::to_string(replay.drawsPayingOccasional) + " 期计入\n";
            break;
        }
    }
    return notes;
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
