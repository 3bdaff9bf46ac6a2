/*
 * Counts a play's single tickets by how many drawn numbers they hold, without listing them, then
 * prices them by grade. sideMatches counts one side's tickets per number of hits, playMatches
 * crosses the front and back counts, and checkPlay maps each (r, b) count to a grade under the
 * draw's rule and then to money. playCheckLine writes the result as one line.
 */
#include "core/prizes/play_check.h"

#include <algorithm>

#include "core/prizes/tickets_checked.h"
#include "core/tickets/play_text.h"

namespace strikeout {
namespace {

// C(n, k) for n < 64 and k up to a ticket's numbers of a side.
constexpr auto kChoose = [] {
    // Built at compile time; sideMatches indexes it by drag counts, which must stay below 64.
    std::array<std::array<std::int64_t, kMostRedsDrawn + 1>, 64> table{};
    for (int n = 0; n < 64; ++n) {
        for (int k = 0; k <= kMostRedsDrawn; ++k) {
            table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] = binomial(n, k);
        }
    }
    return table;
}();

// The side's tickets by how many drawn numbers each holds: held[m], m up to the side's drawn.
std::array<std::int64_t, kMostRedsDrawn + 1> sideMatches(const PlaySide& side, NumberSet drawn) {
    std::array<std::int64_t, kMostRedsDrawn + 1> held{};
    const int fromBankers = countOf(side.bankers & drawn);
    const int drags = countOf(side.drags);
    const int drawnDrags = countOf(side.drags & drawn);
    const int picked = side.picked();
    // Every ticket holds all the bankers, so they only shift the index. i runs from the drawn
    // drags a ticket must take to those it can take: with 7 drags, 6 drawn and 6 picked, i = 5
    // gives C(6,5)·C(1,1) = 6 tickets and i = 6 gives 1.
    for (int i = std::max(0, picked - (drags - drawnDrags)); i <= std::min(drawnDrags, picked);
         ++i) {
        held[static_cast<std::size_t>(fromBankers + i)] =
            kChoose[static_cast<std::size_t>(drawnDrags)][static_cast<std::size_t>(i)] *
            kChoose[static_cast<std::size_t>(drags - drawnDrags)]
                   [static_cast<std::size_t>(picked - i)];
    }
    return held;
}

}  // namespace

MatchCounts playMatches(const Play& play, NumberSet drawnReds, NumberSet drawnBlues) {
    const auto fronts = sideMatches(play.front, drawnReds);
    const auto backs = sideMatches(play.back, drawnBlues);
    MatchCounts counts{};
    for (std::size_t r = 0; r < counts.size(); ++r) {
        for (std::size_t b = 0; b < counts[r].size(); ++b) {
            // Each ticket pairs one front choice with one back choice, so the counts multiply.
            counts[r][b] = fronts[r] * backs[b];
        }
    }
    return counts;
}

std::int64_t PlayCheck::winningTickets() const {
    std::int64_t count = 0;
    for (std::int64_t n : wins) {
        count += n;
    }
    return count;
}

PlayCheck checkPlay(const Game& game, const Play& play, const Draw& draw, const DrawPayout& payout,
                    bool addOn) {
    PlayCheck check;
    check.tickets = play.tickets();
    check.game = &game;
    check.rule = payout.rule;
    if (play.form == PlayForm::Single) {
        // A 单式 is also checked as one ticket, so playCheckLine can write it as ticketCheckLine
        // does.
        check.single = checkTicket(game, ticketOf(play), draw, payout, addOn);
    }
    // Clearing bit 0 keeps empty 0 slots from counting; a second back number is read only where
    // two are drawn.
    const NumberSet reds = setOf(draw.reds) & ~bitOf(0);
    const NumberSet blues = setOf({draw.blue, game.bluesDrawn > 1 ? draw.blue2 : 0}) & ~bitOf(0);
    check.reds = countOf((play.front.bankers | play.front.drags) & reds);
    check.blues = countOf((play.back.bankers | play.back.drags) & blues);
    check.matches = playMatches(play, reds, blues);
    // Without a rule, the hit counts are kept but no grade or money is given.
    if (payout.rule == nullptr) {
        return check;
    }
    const PrizeRule& rule = *payout.rule;
    // Whether the draw pays the occasional grade changes the grade that gradeOfMatch gives some
    // matches.
    const bool occasional = paysOccasionalGrade(rule, payout.prizes);
    for (int r = 0; r <= game.redsDrawn; ++r) {
        for (int b = 0; b <= game.bluesDrawn; ++b) {
            const int grade = gradeOfMatch(rule, r, b, occasional);
            if (grade > 0) {
                check.wins[static_cast<std::size_t>(grade - 1)] +=
                    check.matches[static_cast<std::size_t>(r)][static_cast<std::size_t>(b)];
            }
        }
    }
    for (int g = 1; g <= rule.grades; ++g) {
        const std::int64_t won = check.wins[static_cast<std::size_t>(g - 1)];
        if (won == 0) {
            continue;
        }
        const auto amount = gradeAmount(payout, g);
        // Without 追加 the extra is 0. For example, 3 tickets at 200 with 160 of 追加 add 1080 to won
        // and 480 to addOnWon; if either amount is missing, the tickets count in unknownAmounts
        // instead.
        const auto extra = addOn ? addOnAmount(payout, g) : std::optional<std::int64_t>(0);
        if (amount && extra) {
            check.won += won * (*amount + *extra);
            check.addOnWon += won * *extra;
        } else {
            check.unknownAmounts += won;
        }
    }
    return check;
}

std::string playCheckLine(const Play& play, const PlayCheck& check) {
    if (check.single) {
        return ticketCheckLine(ticketOf(play), *check.single);
    }
    const Game& game = *check.game;
    std::string line = playLine(play) + "  " + std::string(playFormName(play.form)) + " " +
                       std::to_string(check.tickets) + " 注，" + std::string(game.words.red) +
                       "中 " + std::to_string(check.reds) + " 个，" + std::string(game.words.blue);
    // With one back number drawn the line says hit or miss; with more it gives a count.
    if (game.bluesDrawn == 1) {
        line += check.blues > 0 ? "中" : "未中";
    } else {
        line += "中 " + std::to_string(check.blues) + " 个";
    }
    line += "：";
    if (check.rule == nullptr) {
        return line + noPrizeRuleText();
    }
    if (check.winningTickets() == 0) {
        return line + "未中奖";
    }
    std::string grades;
    // Only grades that won are listed, in grade order, separated by "，".
    for (int g = 1; g <= check.rule->grades; ++g) {
        const std::int64_t won = check.wins[static_cast<std::size_t>(g - 1)];
        if (won > 0) {
            grades += (grades.empty() ? "" : "，") +
                      std::string(check.rule->gradeNames[static_cast<std::size_t>(g - 1)]) + " " +
                      std::to_string(won) + " 注";
        }
    }
    line += grades + "，共 " + std::to_string(check.won) + " 元";
    if (check.addOnWon > 0) {
        line += "（其中追加 " + std::to_string(check.addOnWon) + " 元）";
    }
    if (check.unknownAmounts > 0) {
        line += "，另有 " + std::to_string(check.unknownAmounts) + " 注奖金不明";
    }
    return line;
}

}  // namespace strikeout
