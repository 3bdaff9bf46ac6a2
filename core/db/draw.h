#pragma once
// One draw of the history: a row of openorder.

#include <array>
#include <optional>
#include <string>

namespace strikeout {

struct Draw {
    std::string issue;          // 期号, a text of digits ("2026096")
    std::string date;           // 开奖日期, YYYY-MM-DD
    std::array<int, 6> reds{};  // 红1..红6 in the order given
    int blue = 0;               // 蓝
    // 出1..出6: the reds in the order they were drawn; none when the source gave only sorted reds.
    std::optional<std::array<int, 6>> drawnOrder{};

    bool operator==(const Draw&) const = default;
};

}  // namespace strikeout
