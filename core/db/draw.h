#pragma once
// One draw of the history: a row of openorder.

#include <array>
#include <string>

namespace strikeout {

struct Draw {
    std::string issue;          // 期号, a text of digits ("2026096")
    std::string date;           // 开奖日期, YYYY-MM-DD
    std::array<int, 6> reds{};  // 红1..红6 in the order given
    int blue = 0;               // 蓝

    bool operator==(const Draw&) const = default;
};

}  // namespace strikeout
