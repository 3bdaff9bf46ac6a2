#pragma once
// One draw of the history: a row of openorder.

#include <array>
#include <optional>
#include <string>

#include "core/common/game_rules.h"

namespace strikeout {

// A game drawing fewer front numbers than the arrays hold leaves the last places 0 (大乐透: 红6
// and 出6); a game of one back number leaves blue2 0.
struct Draw {
    std::string issue;                       // 期号, a text of digits ("2026096", "26093")
    std::string date;                        // 开奖日期, YYYY-MM-DD
    std::array<int, kMostRedsDrawn> reds{};  // 红1..红6 (大乐透's 前1..前5) in the order given
    int blue = 0;                            // 蓝 (大乐透's 后1)
    // 出1..出6: the reds in the order they were drawn; none when the source gave only sorted reds.
    std::optional<std::array<int, kMostRedsDrawn>> drawnOrder{};
    int blue2 = 0;  // 蓝2 (大乐透's 后2)

    bool operator==(const Draw&) const = default;
};

}  // namespace strikeout
