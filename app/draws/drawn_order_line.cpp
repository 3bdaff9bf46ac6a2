#include "app/draws/drawn_order_line.h"

#include <cstdio>

namespace strikeout {

std::string drawnOrderLine(const std::optional<std::array<int, 6>>& drawnOrder) {
    std::string line = "出球顺序：";
    if (!drawnOrder) {
        return line + "未知";
    }
    char number[8];
    for (std::size_t k = 0; k < drawnOrder->size(); ++k) {
        std::snprintf(number, sizeof number, k == 0 ? "%02d" : " %02d", (*drawnOrder)[k]);
        line += number;
    }
    return line;
}

}  // namespace strikeout
