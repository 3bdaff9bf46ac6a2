#include "app/draws/drawn_order_line.h"

#include "core/draws/draw_entry.h"

namespace strikeout {

std::string drawnOrderLine(const std::optional<std::array<int, 6>>& drawnOrder) {
    const std::string line = "出球顺序：";
    return drawnOrder ? line + ballsText(*drawnOrder).substr(1) : line + "未知";
}

}  // namespace strikeout
