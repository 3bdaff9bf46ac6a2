// Tickets replayed in money: 1,000 fixed tickets over 3,000 real draws with their bundled prizes
// (goal: at most 0.5 s), timed as the best of several rounds; then 1,000 大乐透 tickets over its
// draws under a held prize rule (from 19019) with the pools its bundled history gives, and the
// two compared per ticket and draw; and one 复式 of 20 reds and 16 blues (620,160 tickets) checked
// against the 双色球 draws (goal: at most 50 ms). Last, as a process of its own, the peak memory
// of money's run of 1,000,000 单式 bought at each of the newest 100 draws: the replay, the band
// and the plays as read (memory that grows with the plays and the draws, not their product).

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
#include "core/prizes/money_run_limit.h"
#include "core/prizes/play_chance.h"
#include "core/tickets/play.h"

namespace strikeout {
namespace {

constexpr std::size_t kTickets = 1000;
constexpr std::size_t kDraws = 3000;
constexpr int kRounds = 5;
constexpr std::size_t kMemoryPlays = 1'000'000;
constexpr std::size_t kMemoryDraws = 100;

// `count` random tickets of the game, seeded.
std::vector<Ticket> randomTickets(const Game& game, std::size_t count = kTickets) {
    std::mt19937 random(20260814);
    std::vector<Ticket> tickets;
    while (tickets.size() < count) {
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

// The money run of 1,000,000 单式 over the newest 100 draws, in this process: its own row.
int runMemory() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    auto rows = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    if (!draws || !rows) {
        return 1;
    }
    draws->resize(kMemoryDraws + 1);
    std::map<std::string, DrawPrizes> prizes;
    for (DrawPrizes& row : *rows) {
        std::string issue = row.issue;
        prizes.emplace(std::move(issue), std::move(row));
    }
    std::vector<Play> plays;
    for (const Ticket& ticket : randomTickets(kShuangseqiu, kMemoryPlays)) {
        plays.push_back(singlePlay(ticket));
    }
    const std::span<const Draw> replayed(draws->data(), kMemoryDraws);
    const DrawPayouts payouts(kShuangseqiu, prizes, *draws);
    const auto start = std::chrono::steady_clock::now();
    const MoneyReplay replay = replayPlays(payouts, plays, replayed);
    const ChanceBand band = playsBand(payouts, plays, replayed, false, replay.won);
    const double wall = bench::seconds(std::chrono::steady_clock::now() - start);
    const double pairs = static_cast<double>(kMemoryPlays * kMemoryDraws);
    std::printf(
        "| money: %zu plays x %zu draws, replay and band (peak memory, a process of its own) | "
        "%.0f | %.3f | %.0f | %.1f | estimated %.0f MB before the run; band %s |\n",
        kMemoryPlays, kMemoryDraws, pairs, wall, pairs / wall, bench::peakMegabytes(),
        static_cast<double>(moneyRunBytes(kShuangseqiu, plays, kMemoryDraws)) / (1 << 20),
        chanceBandModel(band));
    return 0;
}

}  // namespace
}  // namespace strikeout

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "money-memory") {
        return strikeout::runMemory();
    }
    if (const int failed = strikeout::run(); failed != 0) {
        return failed;
    }
    // Its own process, so that its peak is its own.
    std::fflush(stdout);
    std::string self = "/proc/self/exe";
    std::string word = "money-memory";
    char* const child[] = {self.data(), word.data(), nullptr};
    return strikeout::bench::forkAndWait(child).exitCode;
}
