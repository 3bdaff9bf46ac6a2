#include "core/prizes/random_draw_band.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "core/common/cpu_versions.h"
#include "core/common/worker_pool.h"
#include "core/prizes/play_check.h"

namespace strikeout {
namespace {

constexpr int kMatchRows = kMostRedsDrawn + 1;
constexpr int kMatchColumns = kMostBluesDrawn + 1;
constexpr int kRunsABlock = 250;

// What a ticket holding r drawn front and b drawn back numbers wins at a draw (元, once).
using AmountTable = std::array<std::array<std::int64_t, kMatchColumns>, kMatchRows>;

AmountTable amountTable(const DrawPayout& payout, bool addOn, const Game& game) {
    AmountTable table{};
    const PrizeRule& rule = *payout.rule;
    const bool occasional = paysOccasionalGrade(rule, payout.prizes);
    for (int r = 0; r <= game.redsDrawn; ++r) {
        for (int b = 0; b <= game.bluesDrawn; ++b) {
            const int grade = gradeOfMatch(rule, r, b, occasional);
            table[r][b] = grade > 0 ? paidAmount(payout, grade, addOn).value_or(0) : 0;
        }
    }
    return table;
}

double hypergeometric(int numbers, int drawn, int bankers, int drags, int b, int d) {
    const std::int64_t ways = binomial(bankers, b) * binomial(drags, d) *
                              binomial(numbers - bankers - drags, drawn - b - d);
    return static_cast<double>(ways) / static_cast<double>(binomial(numbers, drawn));
}

// The back draws of the game: every set of its drawn back numbers, and each set's place.
struct BackDraws {
    std::vector<NumberSet> sets;
    std::vector<std::int16_t> placeOf;  // by set; -1 for a set no draw has

    explicit BackDraws(const Game& game) : placeOf(std::size_t{2} << game.blues, -1) {
        for (NumberSet set = 0; set < (NumberSet{2} << game.blues); set += 2) {
            if (countOf(set) == game.bluesDrawn) {
                placeOf[set] = static_cast<std::int16_t>(sets.size());
                sets.push_back(set);
            }
        }
    }
};

// The other plays: what a play of its shape wins by the drawn numbers among its bankers and
// drags on each side.
struct Shape {
    int frontBankers = 0, frontDrags = 0, backBankers = 0, backDrags = 0;
    auto operator<=>(const Shape&) const = default;
};
using ShapeTable = std::vector<std::int64_t>;  // [((fb * R + fd) * C + bb) * C + bd]

// A play judged by its shape: `shape`, its place among the shapes of the plays prepared with it.
struct ShapedPlay {
    NumberSet frontBankers = 0, frontDrags = 0, backBankers = 0, backDrags = 0;
    std::int64_t multiple = 1;
    std::size_t shape = 0;
};

std::size_t shapeIndex(int fb, int fd, int bb, int bd) {
    return static_cast<std::size_t>(((fb * kMatchRows + fd) * kMatchColumns + bb) * kMatchColumns +
                                    bd);
}

// A side of `bankers` bankers and `drags` drags laid out as 1..bankers and the drags after them,
// with b of its bankers and d of its drags drawn (and the rest of the drawn numbers outside it).
std::pair<PlaySide, NumberSet> laidOut(int bankers, int drags, int drawn, int b, int d) {
    PlaySide side;
    side.drawn = drawn;
    NumberSet hit = 0;
    for (int n = 1; n <= bankers; ++n) {
        side.bankers |= NumberSet{1} << n;
        hit |= n <= b ? NumberSet{1} << n : 0;
    }
    for (int n = bankers + 1; n <= bankers + drags; ++n) {
        side.drags |= NumberSet{1} << n;
        hit |= n <= bankers + d ? NumberSet{1} << n : 0;
    }
    for (int n = bankers + drags + 1; countOf(hit) < drawn; ++n) {
        hit |= NumberSet{1} << n;
    }
    return {side, hit};
}

ShapeTable shapeTable(const Game& game, const Shape& shape, const AmountTable& amounts) {
    ShapeTable table(
        shapeIndex(kMatchRows - 1, kMatchRows - 1, kMatchColumns - 1, kMatchColumns - 1) + 1);
    const int k = game.redsDrawn;
    const int j = game.bluesDrawn;
    const int outsideFront = game.reds - shape.frontBankers - shape.frontDrags;
    const int outsideBack = game.blues - shape.backBankers - shape.backDrags;
    for (int fb = 0; fb <= std::min(shape.frontBankers, k); ++fb) {
        for (int fd = 0; fd <= std::min(shape.frontDrags, k - fb); ++fd) {
            if (k - fb - fd > outsideFront) {
                continue;
            }
            const auto [front, frontHit] = laidOut(shape.frontBankers, shape.frontDrags, k, fb, fd);
            for (int bb = 0; bb <= std::min(shape.backBankers, j); ++bb) {
                for (int bd = 0; bd <= std::min(shape.backDrags, j - bb); ++bd) {
                    if (j - bb - bd > outsideBack) {
                        continue;
                    }
                    const auto [back, backHit] =
                        laidOut(shape.backBankers, shape.backDrags, j, bb, bd);
                    Play play;
                    play.game = &game;
                    play.form = PlayForm::Banker;
                    play.front = front;
                    play.back = back;
                    const MatchCounts matches = playMatches(play, frontHit, backHit);
                    std::int64_t won = 0;
                    for (int r = 0; r <= k; ++r) {
                        for (int b = 0; b <= j; ++b) {
                            won += matches[r][b] * amounts[r][b];
                        }
                    }
                    table[shapeIndex(fb, fd, bb, bd)] = won;
                }
            }
        }
    }
    return table;
}

double shapedMean(const Game& game, const Shape& shape, const ShapeTable& table) {
    double mean = 0;
    for (int fb = 0; fb <= shape.frontBankers; ++fb) {
        for (int fd = 0; fd <= shape.frontDrags && fb + fd <= game.redsDrawn; ++fd) {
            const double front = hypergeometric(game.reds, game.redsDrawn, shape.frontBankers,
                                                shape.frontDrags, fb, fd);
            for (int bb = 0; bb <= shape.backBankers; ++bb) {
                for (int bd = 0; bd <= shape.backDrags && bb + bd <= game.bluesDrawn; ++bd) {
                    const double back = hypergeometric(game.blues, game.bluesDrawn,
                                                       shape.backBankers, shape.backDrags, bb, bd);
                    if (front > 0 && back > 0) {
                        mean +=
                            front * back * static_cast<double>(table[shapeIndex(fb, fd, bb, bd)]);
                    }
                }
            }
        }
    }
    return mean;
}

// The plays bought at a draw as the runs read them, apart from what the draw pays: worked out
// once for plays bought alike at many draws, so that memory follows the plays and the draws, not
// their product.
struct PreparedPlays {
    // Each group's front and tickets, and by back draw its tickets holding h ≥ 1 of the drawn back
    // numbers, [(backDraw * groups + group) * j + h - 1] (a back draw's groups side by side). A
    // group wins amounts[r][0] a ticket and lift[r][h] more for each ticket holding h.
    std::vector<NumberSet> fronts;
    std::vector<std::int64_t> frontTickets;
    std::vector<std::int64_t> held;
    // The groups' tickets holding h of the drawn back numbers, added over every back draw (the
    // mean's).
    std::array<std::int64_t, kMatchColumns> heldOverBacks{};
    std::vector<Shape> shapes;
    std::vector<std::int64_t> shapeMultiples;  // by shape: the multiples of its plays added up
    std::vector<ShapedPlay> shaped;

    bool empty() const { return fronts.empty() && shaped.empty(); }
};

bool judgedByFront(const Play& play, int drawn) {
    return play.front.bankers == 0 && countOf(play.front.drags) == drawn;
}

PreparedPlays preparePlays(const Game& game, const BackDraws& backs,
                           std::span<const PlayBought> plays) {
    PreparedPlays prepared;
    const int k = game.redsDrawn;
    const std::size_t j = static_cast<std::size_t>(game.bluesDrawn);
    const std::size_t sets = backs.sets.size();
    // The groups first, in the order their fronts come, so that their tickets go straight to
    // their places.
    std::unordered_map<NumberSet, std::size_t> groupOf;
    for (const PlayBought& bought : plays) {
        if (bought.multiple > 0 && judgedByFront(bought.play, k) &&
            groupOf.try_emplace(bought.play.front.drags, prepared.fronts.size()).second) {
            prepared.fronts.push_back(bought.play.front.drags);
        }
    }
    const std::size_t groups = prepared.fronts.size();
    prepared.frontTickets.assign(groups, 0);
    prepared.held.assign(groups * sets * j, 0);
    std::map<Shape, std::size_t> shapeOf;
    std::array<std::int64_t, kMatchColumns> tickets{};
    for (const PlayBought& bought : plays) {
        const Play& play = bought.play;
        if (bought.multiple <= 0) {
            continue;
        }
        if (!judgedByFront(play, k)) {
            const Shape shape{countOf(play.front.bankers), countOf(play.front.drags),
                              countOf(play.back.bankers), countOf(play.back.drags)};
            const auto [at, added] = shapeOf.try_emplace(shape, prepared.shapes.size());
            if (added) {
                prepared.shapes.push_back(shape);
                prepared.shapeMultiples.push_back(0);
            }
            prepared.shapeMultiples[at->second] += bought.multiple;
            prepared.shaped.push_back({play.front.bankers, play.front.drags, play.back.bankers,
                                       play.back.drags, bought.multiple, at->second});
            continue;
        }
        const std::size_t g = groupOf.at(play.front.drags);
        prepared.frontTickets[g] += play.tickets() * bought.multiple;
        const int t = countOf(play.back.drags);
        for (std::size_t b = 0; b < sets; ++b) {
            if (play.back.bankers == 0) {
                // Its tickets are its back choices: of t back numbers with x in the back draw,
                // C(x, h)·C(t − x, j − h) choices hold h of them.
                const int x = countOf(play.back.drags & backs.sets[b]);
                for (int h = 0; h <= game.bluesDrawn; ++h) {
                    tickets[static_cast<std::size_t>(h)] =
                        binomial(x, h) * binomial(t - x, game.bluesDrawn - h);
                }
            } else {
                const MatchCounts matches = playMatches(play, play.front.drags, backs.sets[b]);
                for (int h = 0; h <= game.bluesDrawn; ++h) {
                    tickets[static_cast<std::size_t>(h)] = matches[k][h];
                }
            }
            for (std::size_t h = 0; h <= j; ++h) {
                const std::int64_t count = tickets[h] * bought.multiple;
                prepared.heldOverBacks[h] += count;
                if (h > 0) {
                    prepared.held[(b * groups + g) * j + h - 1] += count;
                }
            }
        }
    }
    return prepared;
}

struct PreparedDraw {
    const PreparedPlays* plays = nullptr;  // none when the draw pays nothing (no rule)
    AmountTable amounts{};
    AmountTable lift{};              // amounts[r][h] - amounts[r][0]
    std::vector<ShapeTable> tables;  // by shape of the plays
    double mean = 0;

    bool empty() const { return plays == nullptr || plays->empty(); }
};

PreparedDraw prepareDraw(const Game& game, const BackDraws& backs, const DrawPayout& payout,
                         const PreparedPlays& plays, bool addOn) {
    PreparedDraw draw;
    if (payout.rule == nullptr) {
        return draw;  // no rule: nothing is paid
    }
    draw.plays = &plays;
    draw.amounts = amountTable(payout, addOn, game);
    const int k = game.redsDrawn;
    for (std::size_t s = 0; s < plays.shapes.size(); ++s) {
        draw.tables.push_back(shapeTable(game, plays.shapes[s], draw.amounts));
        draw.mean += shapedMean(game, plays.shapes[s], draw.tables.back()) *
                     static_cast<double>(plays.shapeMultiples[s]);
    }
    // A group's front holds r drawn front numbers with the hypergeometric chance; every back draw
    // is as likely as another.
    for (int r = 0; r <= k; ++r) {
        double back = 0;
        for (int h = 0; h <= game.bluesDrawn; ++h) {
            back += static_cast<double>(plays.heldOverBacks[static_cast<std::size_t>(h)]) *
                    static_cast<double>(draw.amounts[r][h]);
            draw.lift[r][h] = draw.amounts[r][h] - draw.amounts[r][0];
        }
        draw.mean += hypergeometric(game.reds, k, 0, k, 0, r) * back /
                     static_cast<double>(backs.sets.size());
    }
    return draw;
}

// The plays of each draw prepared, and the draws: plays bought at one draw alone each have their
// own, plays bought alike at every draw share one.
struct Prepared {
    std::vector<PreparedPlays> plays;
    std::vector<PreparedDraw> draws;
};

// splitmix64: a run block's own stream from the seed and the block's number.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n): the high half of a 32-bit number times n (bias below n / 2^32).
    static int below(std::uint32_t bits, int n) {
        return static_cast<int>(
            (static_cast<std::uint64_t>(bits) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // `drawn` distinct numbers of 1..numbers.
    NumberSet draw(int numbers, int drawn) {
        NumberSet set = 0;
        int have = 0;
        while (have < drawn) {
            const std::uint64_t bits = next();
            for (const std::uint32_t half :
                 {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)}) {
                const NumberSet number = NumberSet{1} << (below(half, numbers) + 1);
                if (have < drawn && (set & number) == 0) {
                    set |= number;
                    ++have;
                }
            }
        }
        return set;
    }
};

struct RunInputs {
    const Game* game;
    const BackDraws* backs;
    const std::vector<PreparedDraw>* draws;
    std::span<const std::size_t> ends;
    std::uint64_t seed;
};

// Runs [first, first + count): totals[point * runs + run] for every point. Draw after draw, each
// for every run of the block, so that a draw's tables stay at hand.
STRIKEOUT_CLONES_V3_V4 void runBlock(const RunInputs& in, int first, int count, int runs,
                                     std::vector<std::int64_t>& totals) {
    const Game& game = *in.game;
    Random random{in.seed * 0x2545f4914f6cdd1dULL + static_cast<std::uint64_t>(first)};
    std::vector<std::int64_t> running(static_cast<std::size_t>(count));
    const auto backsDrawn = static_cast<std::size_t>(game.bluesDrawn);
    std::size_t point = 0;
    const auto record = [&](std::size_t drawsDone) {
        for (; point < in.ends.size() && in.ends[point] <= drawsDone; ++point) {
            std::copy(running.begin(), running.end(),
                      totals.begin() +
                          static_cast<std::ptrdiff_t>(point * static_cast<std::size_t>(runs) +
                                                      static_cast<std::size_t>(first)));
        }
    };
    for (std::size_t d = 0; d < in.draws->size() && point < in.ends.size(); ++d) {
        record(d);
        const PreparedDraw& draw = (*in.draws)[d];
        if (draw.empty()) {
            continue;
        }
        const PreparedPlays& plays = *draw.plays;
        const std::size_t groups = plays.fronts.size();
        for (std::int64_t& total : running) {
            const NumberSet front = random.draw(game.reds, game.redsDrawn);
            const NumberSet back = random.draw(game.blues, game.bluesDrawn);
            const std::int64_t* held =
                plays.held.data() +
                static_cast<std::size_t>(in.backs->placeOf[back]) * groups * backsDrawn;
            if (backsDrawn == 1) {
                for (std::size_t g = 0; g < groups; ++g) {
                    const int r = std::popcount(plays.fronts[g] & front);
                    total += draw.amounts[r][0] * plays.frontTickets[g] + draw.lift[r][1] * held[g];
                }
            } else {
                for (std::size_t g = 0; g < groups; ++g) {
                    const int r = std::popcount(plays.fronts[g] & front);
                    total += draw.amounts[r][0] * plays.frontTickets[g];
                    for (std::size_t h = 1; h <= backsDrawn; ++h) {
                        total += draw.lift[r][h] * held[g * backsDrawn + h - 1];
                    }
                }
            }
            for (const ShapedPlay& play : plays.shaped) {
                total +=
                    draw.tables[play.shape][shapeIndex(std::popcount(play.frontBankers & front),
                                                       std::popcount(play.frontDrags & front),
                                                       std::popcount(play.backBankers & back),
                                                       std::popcount(play.backDrags & back))] *
                    play.multiple;
            }
        }
    }
    record(in.draws->size());
}

// The band's runs over the prepared draws.
std::vector<ChanceBand> runBands(const Game& game, const BackDraws& backs, const Prepared& prepared,
                                 std::span<const std::size_t> ends,
                                 std::span<const std::int64_t> wonAt, int runs, std::uint64_t seed,
                                 const BandWatch& watch) {
    runs = std::max(runs, 1);
    std::vector<std::int64_t> totals(ends.size() * static_cast<std::size_t>(runs));
    const RunInputs inputs{&game, &backs, &prepared.draws, ends, seed};
    const std::size_t blocks = static_cast<std::size_t>((runs + kRunsABlock - 1) / kRunsABlock);
    {
        BlockRun run = WorkerPool::shared().start(blocks, [&](std::size_t block) {
            if (watch.stopped()) {
                return;
            }
            const int first = static_cast<int>(block) * kRunsABlock;
            runBlock(inputs, first, std::min(kRunsABlock, runs - first), runs, totals);
        });
        for (std::size_t block = 0; block < blocks; ++block) {
            if (!run.wait(block) || watch.stopped()) {
                run.stop();
                return {};
            }
            if (watch.progress) {
                watch.progress(static_cast<long long>(block + 1), static_cast<long long>(blocks));
            }
        }
    }
    std::vector<ChanceBand> bands;
    double mean = 0;
    std::size_t meanUpTo = 0;
    for (std::size_t p = 0; p < ends.size(); ++p) {
        for (; meanUpTo < ends[p] && meanUpTo < prepared.draws.size(); ++meanUpTo) {
            mean += prepared.draws[meanUpTo].mean;
        }
        ChanceBand& band = bands.emplace_back(
            bandOfTotals(std::span(totals).subspan(p * static_cast<std::size_t>(runs),
                                                   static_cast<std::size_t>(runs)),
                         mean, p < wonAt.size() ? wonAt[p] : 0));
        band.randomDraws = true;
    }
    return bands;
}

// The judging units of plays at one draw: the draw's numbers, each front group and each other
// play; `fronts` ends as the groups' fronts.
const Play& playOf(const PlayBought& bought) {
    return bought.play;
}
const Play& playOf(const Play& play) {
    return play;
}

template <typename Plays>
double drawUnits(const Plays& plays, std::vector<NumberSet>& fronts) {
    double units = 1;
    fronts.clear();
    for (const auto& bought : plays) {
        const Play& play = playOf(bought);
        if (judgedByFront(play, play.front.drawn)) {
            fronts.push_back(play.front.drags);
        } else {
            units += 1;
        }
    }
    std::sort(fronts.begin(), fronts.end());
    fronts.erase(std::unique(fronts.begin(), fronts.end()), fronts.end());
    return units + static_cast<double>(fronts.size());
}

}  // namespace

std::vector<ChanceBand> randomDrawsBands(const Game& game, std::span<const PlaysAtDraw> draws,
                                         bool addOn, std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt, int runs,
                                         std::uint64_t seed, const BandWatch& watch) {
    const BackDraws backs(game);
    Prepared prepared;
    prepared.plays.reserve(draws.size());  // the draws point into it
    for (const PlaysAtDraw& draw : draws) {
        prepared.plays.push_back(draw.payout.rule != nullptr ? preparePlays(game, backs, draw.plays)
                                                             : PreparedPlays{});
        prepared.draws.push_back(
            prepareDraw(game, backs, draw.payout, prepared.plays.back(), addOn));
    }
    return runBands(game, backs, prepared, ends, wonAt, runs, seed, watch);
}

std::vector<ChanceBand> randomDrawsBands(const Game& game, std::span<const DrawPayout> draws,
                                         std::span<const PlayBought> plays, bool addOn,
                                         std::span<const std::size_t> ends,
                                         std::span<const std::int64_t> wonAt, int runs,
                                         std::uint64_t seed, const BandWatch& watch) {
    const BackDraws backs(game);
    Prepared prepared;
    prepared.plays.push_back(preparePlays(game, backs, plays));
    for (const DrawPayout& payout : draws) {
        prepared.draws.push_back(prepareDraw(game, backs, payout, prepared.plays.front(), addOn));
    }
    return runBands(game, backs, prepared, ends, wonAt, runs, seed, watch);
}

ChanceBand randomDrawsBand(const Game& game, std::span<const PlaysAtDraw> draws, bool addOn,
                           std::int64_t won, int runs, std::uint64_t seed) {
    const std::size_t end = draws.size();
    return randomDrawsBands(game, draws, addOn, std::span(&end, 1), std::span(&won, 1), runs, seed)
        .front();
}

double randomDrawsWork(std::span<const PlaysAtDraw> draws, int runs) {
    double units = 0;
    std::vector<NumberSet> fronts;
    for (const PlaysAtDraw& draw : draws) {
        units += drawUnits(draw.plays, fronts);
    }
    return units * runs;
}

std::uint64_t randomDrawsBytes(const Game& game, std::span<const Play> plays, std::size_t draws,
                               int runs) {
    std::vector<NumberSet> fronts;
    const double units = drawUnits(plays, fronts) - 1;
    const auto groups = static_cast<std::uint64_t>(fronts.size());
    const std::uint64_t others = static_cast<std::uint64_t>(units) - groups;
    const std::uint64_t backSets =
        static_cast<std::uint64_t>(binomial(game.blues, game.bluesDrawn));
    const std::uint64_t shapeBytes =
        (shapeIndex(kMatchRows - 1, kMatchRows - 1, kMatchColumns - 1, kMatchColumns - 1) + 1) *
        sizeof(std::int64_t);
    // A group: its place in the held tickets and its front, tickets and entry in the map of
    // fronts; another play: itself and, at worst a shape of its own, its table at every draw.
    const std::uint64_t perGroup =
        backSets * static_cast<std::uint64_t>(game.bluesDrawn) * sizeof(std::int64_t) + 96;
    const std::uint64_t perOther = sizeof(ShapedPlay) + 64;
    const std::uint64_t shapes = std::min<std::uint64_t>(others, 4096);
    return groups * perGroup + others * perOther + fronts.capacity() * sizeof(NumberSet) +
           static_cast<std::uint64_t>(draws) * (sizeof(PreparedDraw) + shapes * shapeBytes) +
           static_cast<std::uint64_t>(std::max(runs, 1)) * sizeof(std::int64_t);
}

double randomDrawsWork(std::span<const Play> plays, std::size_t draws, int runs) {
    std::vector<NumberSet> fronts;
    return drawUnits(plays, fronts) * static_cast<double>(draws) * runs;
}

}  // namespace strikeout
