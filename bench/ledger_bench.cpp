// 我的投注's report: 10,000 plays over the newest 1,000 real draws with their bundled prizes,
// judged and totalled beside the band of the same plays against random draws (goal: at most
// 0.2 s), read from a real database file, timed as the best of several rounds; and the same with
// the page's chart, whose bands over time come from the same simulation.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/db/draw_table.h"
#include "core/db/history_csv.h"
#include "core/db/prize_csv.h"
#include "core/db/prize_table.h"
#include "core/ledger/ledger_report.h"
#include "core/ledger/ledger_store.h"
#include "core/prizes/chance_band.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {
namespace {

// The newest this many draws get plays; the remaining older draws are stored before any play is
// recorded.
constexpr std::size_t kDraws = 1000;
// 1,000 draws × 10 plays gives the 10,000 plays of the report.
constexpr std::size_t kPlaysPerDraw = 10;
// Wall and CPU times each keep their lowest value over these rounds.
constexpr int kRounds = 5;

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int run() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    auto prizes = readPrizeCsv(STRIKEOUT_DATA "/ssq_prizes.csv");
    if (!draws || !prizes) {
        return fail(draws ? prizes.error() : draws.error());
    }
    // Sorted newest first by issue, so the first kDraws entries are the newest draws.
    std::sort(draws->begin(), draws->end(),
              [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
    const std::vector<Draw> newer(draws->begin(), draws->begin() + kDraws);
    const std::vector<Draw> older(draws->begin() + kDraws, draws->end());

    const auto folder = std::filesystem::temp_directory_path() / "strikeout-ledger-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "ledger.db").string();
    Database db;
    if (auto made = db.create(path); !made) {
        return fail(made.error());
    }
    // The plays are recorded before their draws are stored, then the draws come.
    if (auto stored = insertDraws(db, older); !stored) {
        return fail(stored.error());
    }
    // A fixed seed makes every run record the same plays.
    std::mt19937 random(20261214);
    for (const Draw& draw : newer) {
        std::vector<PlayToRecord> plays;
        while (plays.size() < kPlaysPerDraw) {
            // The set keeps six distinct reds from 1 to 33 in ascending order, and they are copied
            // into the ticket in that order.
            std::set<int> reds;
            while (reds.size() < 6) {
                reds.insert(static_cast<int>(random() % 33) + 1);
            }
            Ticket ticket;
            std::copy(reds.begin(), reds.end(), ticket.reds.begin());
            // The blue ball is from 1 to 16.
            ticket.blue = static_cast<int>(random() % 16) + 1;
            plays.push_back(
                {ticketLine(ticket, TicketForm::Plus), 1 + static_cast<int>(random() % 3), false});
        }
        // Every play gets the same recorded time.
        if (auto recorded = recordPlays(db, draw.issue, plays, "2003-01-01T00:00:00Z"); !recorded) {
            return fail(recorded.error());
        }
    }
    if (auto stored = insertDraws(db, newer); !stored) {
        return fail(stored.error());
    }
    // Prizes are stored last, after all draws are present.
    if (auto stored = storePrizes(db, *prizes); !stored) {
        return fail(stored.error());
    }

    // The first pass builds the report alone and the second adds the chart, each timed separately.
    for (const bool timeline : {false, true}) {
        double best = 1e300;
        double cpu = 1e300;
        LedgerReport report;
        for (int round = 0; round < kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = bench::cpuSeconds();
            auto made = ledgerReport(db, "", timeline);
            best = std::min(best, bench::seconds(std::chrono::steady_clock::now() - start));
            cpu = std::min(cpu, bench::cpuSeconds() - cpuStart);
            if (!made) {
                return fail(made.error());
            }
            // The last round's report is kept for the counts and the band that the row prints.
            report = std::move(*made);
        }
        // The rate is plays over the best time. For example, 10,000 plays in 0.05 s prints 200000.
        const double plays = static_cast<double>(report.plays.size());
        std::printf(
            "| ledger report%s: %zu plays over %zu draws (goal <= 0.2 s) | %.0f | %.4f | %.0f | "
            "%.1f | best of %d, %.3f CPU s; %d counted, band %lld-%lld (%s) |\n",
            timeline ? " with its chart" : "", report.plays.size(), kDraws, plays, best,
            plays / best, bench::peakMegabytes(), kRounds, cpu, report.counted,
            static_cast<long long>(report.chance.low), static_cast<long long>(report.chance.high),
            chanceBandModel(report.chance));
    }
    // Closed before the folder is removed, so the database file is released first.
    db.close();
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    return strikeout::run();
}
