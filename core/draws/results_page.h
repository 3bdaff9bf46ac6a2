#pragma once
// Cutting the draws out of the text of one list page of the results site (see pageText()).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/draw.h"

namespace strikeout {

// One draw as the page writes it: the numbers keep their two-character form ("05").
struct PageDraw {
    std::string date;   // YYYY-MM-DD
    std::string issue;  // seven digits
    std::array<std::string, 6> reds;
    std::string blue;

    Draw toDraw() const;  // the numbers as plain numbers (5)
    bool operator==(const PageDraw&) const = default;
};

// The draws of a page, in the page's order (newest first). A page without the draw table, or a
// row that lacks a marker or whose cut fields are not a seven-digit issue, a YYYY-MM-DD date and
// two-digit numbers, gives nothing for that page or row.
std::vector<PageDraw> parseResultsPage(std::string_view pageText);

}  // namespace strikeout
