// Tickets: the shares of five filters over every combination, the proof of a wheel of 20
// numbers, and the wheels themselves at the default effort against the bound and the records;
// each for 双色球 and for 大乐透's front.
//
//   tickets_bench                 every row
//   tickets_bench filters check   only those parts (filters, check, coverings, lotto)
//   tickets_bench coverings 13 20 the coverings C(v,6,t) and C(v,5,t), t = 3..5, for v from 13
//                                 to 20

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/db/history_csv.h"
#include "core/tickets/covering_bounds.h"
#include "core/tickets/filter_truth.h"
#include "core/tickets/wheel.h"

namespace strikeout {
namespace {

using bench::peakMegabytes;
using bench::seconds;

constexpr int kRounds = 5;

std::vector<int> numbersUpTo(int v) {
    std::vector<int> numbers;
    for (int n = 1; n <= v; ++n) {
        numbers.push_back(n);
    }
    return numbers;
}

int filterShares(const Game& game) {
    auto csv = readHistoryCsv(STRIKEOUT_DATA "/" + std::string(game.historyFile), game);
    if (!csv) {
        std::fprintf(stderr, "%s\n", csv.error().c_str());
        return 1;
    }
    std::vector<std::array<int, kMostRedsDrawn>> draws;
    for (const Draw& draw : *csv) {
        draws.push_back(draw.reds);
    }
    std::vector<RedFilter> filters;
    for (const char* text : {"和值=80-120", "奇数个数=2-4", "AC=6-10", "跨度=20-30", "二区=1-3"}) {
        filters.push_back(*parseRedFilter(text));
    }
    double best = 1e9;
    FilterTruth truth;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        truth = filterTruth(filters, draws, game);
        best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
    }
    std::printf(
        "| %s filter shares, 5 filters over all %lld combinations and %zu draws (goal <= 0.2 s) "
        "| %lld | %.3f | %.0f | %.1f | best of %d; %s |\n",
        std::string(game.name).c_str(), static_cast<long long>(truth.togetherOfAll.of),
        draws.size(), static_cast<long long>(truth.togetherOfAll.of), best,
        static_cast<double>(truth.togetherOfAll.of) / best, peakMegabytes(), kRounds,
        truth.verdictLine.c_str());
    return 0;
}

int wheelCheck(const Game& game) {
    const int k = game.redsDrawn;
    for (const Guarantee g : {Guarantee{k - 1, k - 1}, Guarantee{k, k - 1}, Guarantee{k, k - 2}}) {
        WheelRequest request;
        request.numbers = numbersUpTo(20);
        request.guarantee = g;
        request.seconds = 2;
        request.game = &game;
        const auto wheel = buildWheel(request);
        if (!wheel) {
            std::fprintf(stderr, "%s\n", wheel.error().c_str());
            return 1;
        }
        std::vector<NumberSet> tickets;
        for (const auto& ticket : wheel->tickets) {
            tickets.push_back(setOf(std::vector<int>(ticket.begin(), ticket.begin() + k)));
        }
        double best = 1e9;
        WheelCheck check;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            check = checkWheel(wheel->task, tickets);
            best = std::min(best, seconds(std::chrono::steady_clock::now() - start));
        }
        std::printf(
            "| %s proof of a %s wheel of 20 numbers, %zu tickets (goal <= 0.1 s) | %lld | %.4f | "
            "%.0f | %.1f | best of %d; %s |\n",
            std::string(game.name).c_str(), guaranteeName(g).c_str(), tickets.size(),
            static_cast<long long>(check.cases), best, static_cast<double>(check.cases) / best,
            peakMegabytes(), kRounds, checkText(check).c_str());
    }
    return 0;
}

// One wheel at the default effort: its size, time, bound and record.
int wheelRow(const Game& game, int v, Guarantee g) {
    const int k = game.redsDrawn;
    WheelRequest request;
    request.numbers = numbersUpTo(v);
    request.guarantee = g;
    request.game = &game;
    const auto start = std::chrono::steady_clock::now();
    const auto wheel = buildWheel(request);
    const double wall = seconds(std::chrono::steady_clock::now() - start);
    if (!wheel) {
        std::fprintf(stderr, "%s\n", wheel.error().c_str());
        return 1;
    }
    const auto covering = coveringRecord(v, g.t, k);
    std::string notes;
    if (g.isCovering()) {
        notes = "bound " + std::to_string(*wheel->lowerBound);
        notes += wheel->record ? ", record " + std::to_string(*wheel->record) : ", no record held";
        if (wheel->record) {
            const double over = 100.0 * (static_cast<double>(wheel->tickets.size()) /
                                             static_cast<double>(*wheel->record) -
                                         1.0);
            char text[64];
            std::snprintf(text, sizeof text, " (%+.1f%%)", over);
            notes += text;
        }
        if (static_cast<std::int64_t>(wheel->tickets.size()) == *wheel->lowerBound) {
            notes += ", optimal";
        }
    } else if (covering) {
        notes = "covering record C(" + std::to_string(v) + "," + std::to_string(k) + "," +
                std::to_string(g.t) + ") " + std::to_string(*covering) +
                (static_cast<std::int64_t>(wheel->tickets.size()) <= *covering ? " (not larger)"
                                                                               : " (LARGER)");
    }
    if (!notes.empty()) {
        notes += "; ";
    }
    notes += wheel->source + ", " + checkText(wheel->check);
    std::printf("| %s wheel %s of %d numbers, default effort | %zu | %.2f | - | %.1f | %s |\n",
                std::string(game.name).c_str(), guaranteeName(g).c_str(), v, wheel->tickets.size(),
                wall, peakMegabytes(), notes.c_str());
    std::fflush(stdout);
    return 0;
}

int coverings(int from, int to) {
    for (const Game* game : kGames) {
        for (int v = from; v <= to; ++v) {
            for (int t = 3; t <= std::min(5, game->redsDrawn - 1); ++t) {
                if (wheelRow(*game, v, {t, t}) != 0) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

int lotto() {
    for (const Game* game : kGames) {
        const int k = game->redsDrawn;
        for (int v : {10, 12, 14, 16, 20}) {
            for (int t : {k - 1, k - 2}) {
                if (wheelRow(*game, v, {k, t}) != 0) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

// Each part's rows for every game.
int filterShares() {
    for (const Game* game : kGames) {
        if (filterShares(*game) != 0) {
            return 1;
        }
    }
    return 0;
}

int wheelCheck() {
    for (const Game* game : kGames) {
        if (wheelCheck(*game) != 0) {
            return 1;
        }
    }
    return 0;
}

int run(int argc, char** argv) {
    std::vector<std::string> parts(argv + 1, argv + argc);
    if (parts.empty()) {
        parts = {"filters", "check", "coverings", "lotto"};
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int failed = 0;
        if (parts[i] == "filters") {
            failed = filterShares();
        } else if (parts[i] == "check") {
            failed = wheelCheck();
        } else if (parts[i] == "coverings") {
            int from = 7;
            int to = 20;
            if (i + 2 < parts.size() && std::atoi(parts[i + 1].c_str()) > 0) {
                from = std::atoi(parts[i + 1].c_str());
                to = std::atoi(parts[i + 2].c_str());
                i += 2;
            }
            failed = coverings(from, to);
        } else if (parts[i] == "lotto") {
            failed = lotto();
        } else {
            std::fprintf(stderr, "unknown part: %s\n", parts[i].c_str());
            return 2;
        }
        if (failed != 0) {
            return failed;
        }
    }
    return 0;
}

}  // namespace
}  // namespace strikeout

int main(int argc, char** argv) {
    return strikeout::run(argc, argv);
}
