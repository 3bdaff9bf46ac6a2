// Tickets replayed in money: 1,000 fixed tickets over 3,000 real draws with their bundled prizes
// (goal: at most 0.5 s), and one 复式 of 20 reds and 16 blues (620,160 tickets) checked against
// the same draws (goal: at most 50 ms); each timed as the best of several rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/db/history_csv.h"
#include "core/db/prize_csv.h"
#include "core/prizes/draw_payouts.h"
#include "core/prizes/money_replay.h"
#include "core/tickets/play.h"

namespace strikeout {
namespace {

constexpr std::size_t kTickets = 1000;
constexpr std::size_t kDraws = 3000;
constexpr int kRounds = 5;

int run() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    auto rows = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    if (!draws || !rows) {
        std::fprintf(stderr, "%s\n", draws ? rows.error().c_str() : draws.error().c_str());
        return 1;
    }
    draws->resize(std::min(kDraws, draws->size()));  // the newest
    std::map<std::string, DrawPrizes> prizes;
    for (DrawPrizes& row : *rows) {
        std::string issue = row.issue;
        prizes.emplace(std::move(issue), std::move(row));
    }
    std::mt19937 random(20260814);
    std::vector<Ticket> tickets;
    while (tickets.size() < kTickets) {
        std::set<int> reds;
        while (reds.size() < 6) {
            reds.insert(static_cast<int>(random() % 33) + 1);
        }
        Ticket ticket;
        std::copy(reds.begin(), reds.end(), ticket.reds.begin());
        ticket.blue = static_cast<int>(random() % 16) + 1;
        tickets.push_back(ticket);
    }
    double best = 1e300;
    MoneyReplay replay;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        replay = replayTickets(tickets, *draws, prizes);
        best = std::min(best, bench::seconds(std::chrono::steady_clock::now() - start));
    }
    const double checks = static_cast<double>(tickets.size() * draws->size());
    std::printf(
        "| money replay: %zu tickets x %zu draws (goal <= 0.5 s) | %.0f | %.4f | %.0f | %.1f | "
        "best of %d; %s |\n",
        tickets.size(), draws->size(), checks, best, checks / best, bench::peakMegabytes(), kRounds,
        moneyVerdict(replay).c_str());

    // 01..20 + 01..16: judged by counting, never listing its tickets.
    Play play;
    play.form = PlayForm::Multiple;
    play.front = {0, (bitOf(21) - 1) & ~bitOf(0), kShuangseqiu.redsDrawn};
    play.back = {0, (bitOf(17) - 1) & ~bitOf(0), kShuangseqiu.bluesDrawn};
    const DrawPayouts payouts(kShuangseqiu, prizes, *draws);
    best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        replay = replayPlays(payouts, std::span(&play, 1), *draws);
        best = std::min(best, bench::seconds(std::chrono::steady_clock::now() - start));
    }
    const double playChecks =
        static_cast<double>(play.tickets()) * static_cast<double>(draws->size());
    std::printf(
        "| 复式 20 reds + 16 blues (%lld tickets) x %zu draws (goal <= 0.05 s) | %.0f | %.6f | "
        "%.0f "
        "| %.1f | best of %d; %s |\n",
        static_cast<long long>(play.tickets()), draws->size(), playChecks, best, playChecks / best,
        bench::peakMegabytes(), kRounds, moneyVerdict(replay).c_str());
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    return strikeout::run();
}
