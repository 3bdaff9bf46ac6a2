#include "app/draws/drawn_order_line.h"

#include <span>

#include "core/draws/draw_entry.h"

namespace strikeout {

std::string drawnOrderLine(const std::optional<std::array<int, kMostRedsDrawn>>& drawnOrder,
                           const Game& game) {
    const std::string line = "出球顺序：";
    if (!drawnOrder) {
        return line + "未知";
    }
    const auto drawn =
        std::span<const int>(*drawnOrder).first(static_cast<std::size_t>(game.redsDrawn));
    return line + ballsText(drawn).substr(1);
}

std::string drawnOrderTip(const Game& game) {
    const auto last = static_cast<std::size_t>(game.redsDrawn) - 1;
    return "选中这一期" + std::string(game.words.red) + "摇出的先后（公式里的" +
           std::string(game.orderNames[0]) + "–" + std::string(game.orderNames[last]) +
           "）。只给出从小到大号码的来源没有出球顺序：在上面填好这一期的号码和出球框，点“添加”"
           "即可补全";
}

}  // namespace strikeout
