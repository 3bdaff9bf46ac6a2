#pragma once
// Whether the machine can take a money run: the plays of a file bought at each of the newest N
// draws, replayed and read against their band. The run's memory grows with the plays and with
// the draws, never with their product; what it would take is worked out before it starts, and a
// run that would not fit in the memory available is refused with both figures, so the player
// knows what to cut. Plain functions; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/common/game_rules.h"
#include "core/tickets/play.h"

namespace strikeout {

// Bytes: the most a run of `plays` bought at each of `draws` draws takes (the plays as read
// included).
std::uint64_t moneyRunBytes(const Game& game, std::span<const Play> plays, std::size_t draws);

// The refusal of a run that needs more than `availableBytes` (availableMemoryBytes()): "这次计算
// 约需 5.2 GB 内存（1000000 注 × 3000 期），超出本机可用的 3.1 GB：请减少注数或期数"; none when
// it fits.
std::optional<std::string> moneyRunRefusal(const Game& game, std::span<const Play> plays,
                                           std::size_t draws, std::uint64_t availableBytes);

}  // namespace strikeout
