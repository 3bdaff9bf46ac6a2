#pragma once
// What the draw-record page shows of the selected draw's drawn order (出1..出6), worked out
// without Qt: "出球顺序：03 05 12 30 20 08", or "出球顺序：未知" for a draw read from a source
// that gives only the reds smallest first.

#include <array>
#include <optional>
#include <string>

namespace strikeout {

std::string drawnOrderLine(const std::optional<std::array<int, 6>>& drawnOrder);

// The line's tooltip: what the drawn order is and where an unknown one comes from.
inline constexpr const char* kDrawnOrderTip =
    "选中这一期红球摇出的先后（公式里的出1–出6）。只给出从小到大号码的来源没有出球顺序："
    "在上面填好这一期的号码和出球框，点“添加”即可补全";

}  // namespace strikeout
