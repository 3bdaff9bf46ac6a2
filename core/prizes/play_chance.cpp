/*
 * Works out what random plays of a given form win at a draw, and the band a money total of plays
 * is read against. randomPlayOutcomes splits each side into hypergeometric cases (sideCases),
 * places each case on a fixed play (layOut) and judges it with checkPlay. randomPlaysBand groups
 * plays by form so each form is judged once per draw before chanceBand combines them. playsBands
 * and both playsBand overloads choose between random draws and random plays of the same forms by
 * comparing randomDrawsWork with kRandomDrawsWork, and playsBandBytes sizes memory by the same
 * choice.
 */
#include "core/prizes/play_chance.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "core/prizes/play_check.h"
#include "core/prizes/random_plays_bands.h"

namespace strikeout {
namespace {

// One way drawn numbers fall on a side: `bankers` of them among its bankers and `drags` among
// its drags, with its chance.
struct SideCase {
    int bankers = 0;
    int drags = 0;
    double chance = 0;
};

// The chance of each split of a side's drawn numbers is C(bankers, b)·C(drags, d)·C(rest, drawn −
// b − d) over C(numbers, drawn); for 7 drags of 33 with 6 drawn, the split b = 0, d = 6 has 7
// ways.
std::vector<SideCase> sideCases(const PlaySide& side, int numbers, int drawn) {
    const int bankers = countOf(side.bankers);
    const int drags = countOf(side.drags);
    const double all = static_cast<double>(binomial(numbers, drawn));
    std::vector<SideCase> cases;
    for (int b = 0; b <= std::min(bankers, drawn); ++b) {
        for (int d = 0; d <= std::min(drags, drawn - b); ++d) {
            const std::int64_t ways = binomial(bankers, b) * binomial(drags, d) *
                                      binomial(numbers - bankers - drags, drawn - b - d);
            // Splits with no ways are left out, so every kept case has a positive chance.
            if (ways > 0) {
                cases.push_back({b, d, static_cast<double>(ways) / all});
            }
        }
    }
    return cases;
}

// A side laid out as 1..bankers, then the drags, then the numbers the play lacks; and the drawn
// numbers of a case on it, smallest first.
struct LaidOut {
    PlaySide side;
    std::vector<int> drawn;
};

// Any play with the same counts wins the same, so each case is placed on a fixed side: bankers on
// 1..bankers, drags on the next numbers, and the drawn list takes the case's count from each part.
LaidOut layOut(const PlaySide& shape, const SideCase& c, int drawn) {
    const int bankers = countOf(shape.bankers);
    const int drags = countOf(shape.drags);
    LaidOut laid;
    laid.side.drawn = shape.drawn;
    for (int n = 1; n <= bankers; ++n) {
        laid.side.bankers |= NumberSet{1} << n;
    }
    for (int n = bankers + 1; n <= bankers + drags; ++n) {
        laid.side.drags |= NumberSet{1} << n;
    }
    for (int n = 1; n <= c.bankers; ++n) {
        laid.drawn.push_back(n);
    }
    for (int n = bankers + 1; n <= bankers + c.drags; ++n) {
        laid.drawn.push_back(n);
    }
    // Filling from bankers + drags + 1 keeps the remaining drawn numbers off the play, so the
    // case's counts hold exactly.
    for (int n = bankers + drags + 1; static_cast<int>(laid.drawn.size()) < drawn; ++n) {
        laid.drawn.push_back(n);
    }
    return laid;
}

// What a random play of the form of `play` wins depends on its form and its counts of bankers
// and drags on each side alone.
using PlayShape = std::tuple<PlayForm, int, int, int, int>;

// randomPlaysBand and playsBandBytes merge plays under this key.
PlayShape shapeOf(const Play& play) {
    return {play.form, countOf(play.front.bankers), countOf(play.front.drags),
            countOf(play.back.bankers), countOf(play.back.drags)};
}

}  // namespace

// Crosses every front case with every back case, multiplying their chances, judges the laid-out
// play against the matching draw, and merges cases of equal total; the map keeps the totals
// ascending.
PlayOutcomes randomPlayOutcomes(const Play& play, const DrawPayout& payout, bool addOn,
                                int multiple) {
    const Game& game = *play.game;
    std::map<std::int64_t, double> byTotal;
    for (const SideCase& front : sideCases(play.front, game.reds, game.redsDrawn)) {
        const LaidOut reds = layOut(play.front, front, game.redsDrawn);
        for (const SideCase& back : sideCases(play.back, game.blues, game.bluesDrawn)) {
            const LaidOut blues = layOut(play.back, back, game.bluesDrawn);
            Play laid = play;
            laid.front = reds.side;
            laid.back = blues.side;
            Draw draw;
            std::copy(reds.drawn.begin(), reds.drawn.end(), draw.reds.begin());
            draw.blue = blues.drawn[0];
            // With one back number drawn, blue2 stays 0, and checkPlay drops zeros.
            draw.blue2 = blues.drawn.size() > 1 ? blues.drawn[1] : 0;
            const PlayCheck check = checkPlay(game, laid, draw, payout, addOn);
            byTotal[check.won * multiple] += front.chance * back.chance;
        }
    }
    PlayOutcomes outcomes;
    for (const auto& [won, chance] : byTotal) {
        outcomes.won.push_back(won);
        outcomes.chance.push_back(chance);
    }
    return outcomes;
}

ChanceBand randomPlaysBand(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays,
                           bool addOn, std::int64_t won) {
    // Single tickets by draw and multiple; the other plays by draw, multiple and form, each form
    // once with how many plays it has.
    std::map<std::pair<std::string, int>, std::int64_t> tickets;
    std::map<std::tuple<std::string, int, PlayShape>, std::pair<const Play*, std::int64_t>> shapes;
    for (const PlayAtDraw& bought : plays) {
        if (bought.play.form == PlayForm::Single) {
            tickets[{bought.issue, bought.multiple}] += 1;
        } else {
            auto& [play, count] = shapes[{bought.issue, bought.multiple, shapeOf(bought.play)}];
            // Only the shape decides the outcomes, so the last play seen stands for its group.
            play = &bought.play;
            ++count;
        }
    }
    std::vector<TicketsAtDraw> draws;
    for (const auto& [key, count] : tickets) {
        draws.push_back({key.first, count, key.second});
    }
    std::vector<PlayOutcomes> outcomes;
    for (const auto& [key, shape] : shapes) {
        const DrawPayout payout = payouts.of(std::get<0>(key));
        // Plays at an issue that no rule covers add no outcomes; their single tickets still reach
        // chanceBand.
        if (payout.rule != nullptr) {
            outcomes.push_back(randomPlayOutcomes(*shape.first, payout, addOn, std::get<1>(key)));
            outcomes.back().plays = shape.second;
        }
    }
    return chanceBand(payouts, draws, outcomes, addOn, won);
}

// Memory follows the draws times the shapes, never the plays times the draws.
ChanceBand randomPlaysBand(const DrawPayouts& payouts, std::span<const Play> plays,
                           std::span<const Draw> draws, bool addOn, std::int64_t won) {
    // The same plays at every draw: the single tickets counted, the other plays by form.
    std::int64_t singles = 0;
    std::map<PlayShape, std::pair<const Play*, std::int64_t>> shapes;
    for (const Play& play : plays) {
        if (play.form == PlayForm::Single) {
            ++singles;
        } else {
            auto& [one, count] = shapes[shapeOf(play)];
            one = &play;
            ++count;
        }
    }
    std::vector<TicketsAtDraw> tickets;
    std::vector<PlayOutcomes> outcomes;
    for (const Draw& draw : draws) {
        // Single tickets are listed at every draw before the rule check; only the other forms are
        // skipped where no rule is held.
        if (singles > 0) {
            tickets.push_back({draw.issue, singles, 1});
        }
        const DrawPayout payout = payouts.of(draw.issue);
        if (payout.rule == nullptr) {
            continue;
        }
        for (const auto& [shape, play] : shapes) {
            outcomes.push_back(randomPlayOutcomes(*play.first, payout, addOn));
            outcomes.back().plays = play.second;
        }
    }
    return chanceBand(payouts, tickets, outcomes, addOn, won);
}

// std::map orders the issues as strings, which is the order playsBands relies on when it counts
// draws.
std::vector<PlaysAtDraw> playsByDraw(const DrawPayouts& payouts,
                                     std::span<const PlayAtDraw> plays) {
    std::map<std::string, std::vector<PlayBought>> byIssue;
    for (const PlayAtDraw& play : plays) {
        byIssue[play.issue].push_back({play.play, play.multiple});
    }
    std::vector<PlaysAtDraw> draws;
    for (auto& [issue, bought] : byIssue) {
        draws.push_back({payouts.of(issue), std::move(bought)});
    }
    return draws;
}

std::vector<ChanceBand> playsBands(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays,
                                   bool addOn, std::span<const std::string> upTo,
                                   std::span<const std::int64_t> wonAt, const BandWatch& watch) {
    const std::vector<PlaysAtDraw> draws = playsByDraw(payouts, plays);
    // playsByDraw lists the draws in issue order.
    std::vector<std::string> issues;
    for (const PlayAtDraw& play : plays) {
        issues.push_back(play.issue);
    }
    std::sort(issues.begin(), issues.end());
    issues.erase(std::unique(issues.begin(), issues.end()), issues.end());
    // ends[i] counts the draws at or before upTo[i]: issues 001, 003, 007 with upTo 005 give 2.
    std::vector<std::size_t> ends;
    for (const std::string& issue : upTo) {
        ends.push_back(static_cast<std::size_t>(
            std::upper_bound(issues.begin(), issues.end(), issue) - issues.begin()));
    }
    if (randomDrawsWork(draws) <= kRandomDrawsWork) {
        return randomDrawsBands(payouts.game(), draws, addOn, ends, wonAt, kChanceBandRuns, 1,
                                watch);
    }
    // Too long against random draws: random plays of the same forms, one simulation.
    return randomPlaysBands(draws, addOn, ends, wonAt, kChanceBandRuns, 1, watch);
}

ChanceBand playsBand(const DrawPayouts& payouts, std::span<const PlayAtDraw> plays, bool addOn,
                     std::int64_t won) {
    // The greatest issue as a string makes the one prefix cover every draw.
    std::string last;
    for (const PlayAtDraw& play : plays) {
        last = std::max(last, play.issue);
    }
    return playsBands(payouts, plays, addOn, std::span(&last, 1), std::span(&won, 1)).front();
}

// Follows the same choice as playsBand, so the estimate matches the path that runs.
std::uint64_t playsBandBytes(const Game& game, std::span<const Play> plays, std::size_t draws) {
    if (randomDrawsWork(plays, draws) <= kRandomDrawsWork) {
        return plays.size() * sizeof(PlayBought) + randomDrawsBytes(game, plays, draws);
    }
    // Random plays of the same forms: the single tickets counted at each draw, and each form's
    // outcomes at each draw (at most one a way the drawn numbers fall on its four parts).
    std::set<PlayShape> shapes;
    for (const Play& play : plays) {
        if (play.form != PlayForm::Single) {
            shapes.insert(shapeOf(play));
        }
    }
    // One form's outcomes at a draw are bounded by 0..drawn hits on each of its four parts, one
    // entry for each combination.
    constexpr std::uint64_t kOutcomeBytes = (kMostRedsDrawn + 1) * (kMostRedsDrawn + 1) *
                                            (kMostBluesDrawn + 1) * (kMostBluesDrawn + 1) *
                                            (sizeof(double) * 2 + sizeof(std::int64_t));
    return shapes.size() * 128 +
           draws * (sizeof(TicketsAtDraw) + 64 + shapes.size() * (kOutcomeBytes + 128)) +
           kChanceBandRuns * sizeof(std::int64_t);
}

ChanceBand playsBand(const DrawPayouts& payouts, std::span<const Play> plays,
                     std::span<const Draw> draws, bool addOn, std::int64_t won) {
    // Over the limit, random plays of the same forms are used, and no per-draw play list is built.
    if (randomDrawsWork(plays, draws.size()) > kRandomDrawsWork) {
        return randomPlaysBand(payouts, plays, draws, addOn, won);
    }
    std::vector<PlayBought> bought;
    bought.reserve(plays.size());
    for (const Play& play : plays) {
        bought.push_back({play, 1});
    }
    std::vector<DrawPayout> oldestFirst;
    // The draws come newest first; the payouts are passed oldest first.
    for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
        oldestFirst.push_back(payouts.of(draw->issue));
    }
    // A single end at the draw count makes the one band span all the draws.
    const std::size_t end = draws.size();
    return randomDrawsBands(payouts.game(), oldestFirst, bought, addOn, std::span(&end, 1),
                            std::span(&won, 1))
        .front();
}

}  // namespace strikeout
