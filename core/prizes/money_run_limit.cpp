#include "core/prizes/money_run_limit.h"

#include <cstdio>

#include "core/db/draw.h"
#include "core/prizes/money_replay.h"
#include "core/prizes/play_chance.h"

namespace strikeout {
namespace {

// What the program needs besides the run: its code, the draws and prizes read, the threads.
constexpr std::uint64_t kProgramBytes = 64ULL << 20;

// "5.2 GB", "640 MB".
std::string bytesText(std::uint64_t bytes) {
    char text[32];
    const double megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    if (megabytes >= 1024) {
        std::snprintf(text, sizeof text, "%.1f GB", megabytes / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.0f MB", megabytes);
    }
    return text;
}

}  // namespace

std::uint64_t moneyRunBytes(const Game& game, std::span<const Play> plays, std::size_t draws) {
    // The plays as read, and the replay's copy of them (a 单式 as its two sets of numbers).
    std::uint64_t bytes = kProgramBytes + plays.size() * sizeof(Play);
    for (const Play& play : plays) {
        bytes += play.form == PlayForm::Single ? 2 * sizeof(NumberSet) : sizeof(Play);
    }
    // Each draw: the draw and its prizes as read, and its line of the replay.
    bytes += draws * (sizeof(Draw) + sizeof(DrawMoney) + 512);
    return bytes + playsBandBytes(game, plays, draws);
}

std::optional<std::string> moneyRunRefusal(const Game& game, std::span<const Play> plays,
                                           std::size_t draws, std::uint64_t availableBytes) {
    const std::uint64_t needed = moneyRunBytes(game, plays, draws);
    if (needed <= availableBytes) {
        return std::nullopt;
    }
    return "这次计算约需 " + bytesText(needed) + " 内存（" + std::to_string(plays.size()) +
           " 注 × " + std::to_string(draws) + " 期），超出本机可用的 " + bytesText(availableBytes) +
           "：请减少注数或期数";
}

}  // namespace strikeout
