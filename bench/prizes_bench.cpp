// Tickets replayed in money: 1,000 fixed tickets over 3,000 real draws with their bundled prizes
// (goal: at most 0.5 s), timed as the best of several rounds; then 1,000 大乐透 tickets over its
// draws under a held prize rule (from 19019) with the pools its bundled history gives, and the
// two compared per ticket and draw; and one 复式 of 20 reds and 16 blues (620,160 tickets) checked
// against the 双色球 draws (goal: at most 50 ms).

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

// 1,000 random tickets of the game, seeded.
std::vector<Ticket> randomTickets(const Game& game) {
    std::mt19937 random(20260814);
    std::vector<Ticket> tickets;
    while (tickets.size() < kTickets) {
        std::set<int> reds;
        while (reds.size() < static_cast<std::size_t>(game.redsDrawn)) {
            reds.insert(static_cast<int>(random() % static_cast<unsigned>(game.reds)) + 1);
        }
        std::set<int> blues;
        while (blues.size() < static_cast<std::size_t>(game.bluesDrawn)) {
            blues.insert(static_cast<int>(random() % static_cast<unsigned>(game.blues)) + 1);
        }
        Ticket ticket;
        std::copy(reds.begin(), reds.end(), ticket.reds.begin());
        ticket.blue = *blues.begin();
        ticket.blue2 = game.bluesDrawn > 1 ? *blues.rbegin() : 0;
        tickets.push_back(ticket);
    }
    return tickets;
}

// 大乐透's replay; the best seconds per ticket and draw in `perCheck`.
int runDaletou(double& perCheck) {
    std::vector<DrawPrizes> money;
    auto draws = bench::gameHistory(kDaletou, STRIKEOUT_DATA, &money);
    if (!draws) {
        std::fprintf(stderr, "%s\n", draws.error().c_str());
        return 1;
    }
    // The draws a held rule covers (newest first, so they are the first ones).
    const auto covered = std::find_if(draws->begin(), draws->end(), [](const Draw& draw) {
        return prizeRuleAt(kDaletou, draw.issue) == nullptr;
    });
    draws->erase(covered, draws->end());
    std::map<std::string, DrawPrizes> prizes;
    for (DrawPrizes& row : money) {
        std::string issue = row.issue;
        prizes.emplace(std::move(issue), std::move(row));
    }
    const std::vector<Ticket> tickets = randomTickets(kDaletou);
    const DrawPayouts payouts(kDaletou, prizes, *draws);
    double best = 1e300;
    MoneyReplay replay;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        replay = replayTickets(payouts, tickets, *draws);
        best = std::min(best, bench::seconds(std::chrono::steady_clock::now() - start));
    }
    const double checks = static_cast<double>(tickets.size() * draws->size());
    std::printf(
        "| money replay, 大乐透: %zu tickets x %zu draws under a held rule (from 19019) | %.0f | "
        "%.4f | %.0f | %.1f | best of %d; %s |\n",
        tickets.size(), draws->size(), checks, best, checks / best, bench::peakMegabytes(), kRounds,
        moneyVerdict(replay).c_str());
    perCheck = best / checks;
    return 0;
}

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
    const std::vector<Ticket> tickets = randomTickets(kShuangseqiu);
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
    double perCheck = 0;
    if (runDaletou(perCheck) != 0) {
        return 1;
    }
    std::printf(
        "| 大乐透 vs 双色球: money replay | | | | | per ticket and draw %.1f ns against %.1f ns: "
        "大乐透/双色球 %.3f |\n",
        perCheck * 1e9, best / checks * 1e9, perCheck / (best / checks));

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
