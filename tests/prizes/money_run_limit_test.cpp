// A money run's memory follows the plays and the draws, never their product: many plays over many
// draws run in a process whose address space is held to a little more than it has at the start,
// and a run larger than the memory available is refused before it starts, with both figures.

#include "core/prizes/money_run_limit.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#else
// The C library of Windows has rand() only.
#define random rand
#endif

#include "core/prizes/money_replay.h"
#include "core/prizes/play_chance.h"
#include "tests/prizes/real_prizes.h"

namespace strikeout {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// `count` different random 单式 of the game, seeded.
std::vector<Play> randomSingles(const Game& game, std::size_t count) {
    std::mt19937 random(20260901);
    std::vector<Play> plays;
    while (plays.size() < count) {
        std::set<int> reds;
        while (reds.size() < static_cast<std::size_t>(game.redsDrawn)) {
            reds.insert(static_cast<int>(random() % static_cast<unsigned>(game.reds)) + 1);
        }
        Ticket ticket;
        std::copy(reds.begin(), reds.end(), ticket.reds.begin());
        ticket.blue = static_cast<int>(random() % static_cast<unsigned>(game.blues)) + 1;
        plays.push_back(singlePlay(ticket, game));
    }
    return plays;
}

// The process's address space now (VmSize), in bytes.
std::uint64_t addressSpace() {
    std::ifstream in("/proc/self/status");
    std::string name;
    while (in >> name) {
        if (name == "VmSize:") {
            std::uint64_t kilobytes = 0;
            in >> kilobytes;
            return kilobytes * 1024;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

class MoneyRunMemory : public testing::RealPrizes {};

// 30,000 plays over 1,000 draws: 30 million plays at their draws, which held one by one would
// take gigabytes; replayed and banded in 512 MB more than the process had.
#ifndef _WIN32  // an address-space limit (setrlimit): none on Windows
TEST_F(MoneyRunMemory, ManyPlaysOverManyDrawsTakeLittleMoreThanThePlays) {
    if (kSanitized) {
        GTEST_SKIP() << "the address sanitizer's shadow memory needs an unbounded address space";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        const auto draws = readDraws(db(), 1000).value();
        const std::vector<Play> plays = randomSingles(kShuangseqiu, 30'000);
        const rlimit limit{addressSpace() + (512ULL << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
        const DrawPayouts payouts(kShuangseqiu, allPrizes(), draws);
        const MoneyReplay replay = replayPlays(payouts, plays, draws);
        const ChanceBand band = playsBand(payouts, plays, draws, false, replay.won);
        std::exit(replay.tickets == 30'000 && band.runs == kChanceBandRuns ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}
#endif

// A run that needs more than the memory available is refused, naming what it needs, the plays
// and draws that need it and what the machine has; one that fits is not.
TEST(MoneyRunLimit, ARunBeyondTheMemoryAvailableIsRefusedWithBothFigures) {
    const std::vector<Play> plays = randomSingles(kShuangseqiu, 2000);
    const std::uint64_t needed = moneyRunBytes(kShuangseqiu, plays, 300);
    EXPECT_FALSE(moneyRunRefusal(kShuangseqiu, plays, 300, needed));
    const auto refusal = moneyRunRefusal(kShuangseqiu, plays, 300, 50ULL << 20);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "这次计算约需 " +
                            std::to_string(std::llround(static_cast<double>(needed) / (1 << 20))) +
                            " MB 内存（2000 注 × 300 期），超出本机可用的 50 MB：请减少注数或期数");
    // The need grows with the draws, not with the plays times the draws.
    EXPECT_LT(moneyRunBytes(kShuangseqiu, plays, 3000), needed + (64ULL << 20));
    EXPECT_NE(moneyRunRefusal(kShuangseqiu, plays, 300, 0)->find("本机可用的 0 MB"),
              std::string::npos);
}

}  // namespace
}  // namespace strikeout
