/*
 * Cuts draws out of the quote-free text of a results list page. parseResultsPage narrows the text
 * to the table between the block-start header and the first colspan cell and splits it into rows
 * at the row-end marker. cutRow then takes each row's date, issue and numbers by splitting at the
 * blue, red and cell markers. Fields are cut to fixed lengths first and checked afterwards, so a
 * row with any malformed field is dropped.
 */
#include "core/draws/results_page.h"

#include <algorithm>
#include <optional>

#include "core/draws/page_text.h"

namespace strikeout {
namespace {

// The markers as they read once the quotes are gone.
constexpr std::string_view kBlockStart = "<th width=45 style=color:#00F>二等奖</th>";
constexpr std::string_view kBlockEnd = "<td colspan=7";
constexpr std::string_view kRowEnd = "开奖视频";
constexpr std::string_view kBlue = "<em>";
constexpr std::string_view kRed = "<em class=rr>";
constexpr std::string_view kCell = "<td align=center>";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text, std::size_t size) {
    return text.size() == size && std::all_of(text.begin(), text.end(), isDigit);
}

bool isDate(std::string_view text) {
    // Checks only shape and ranges, so 2023-02-31 passes because the day is not tied to its month.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4), 4) ||
        !allDigits(text.substr(5, 2), 2) || !allDigits(text.substr(8, 2), 2)) {
        return false;
    }
    int month = (text[5] - '0') * 10 + (text[6] - '0');
    int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Before the first blue marker lie the cells and reds, and after it the blue. Split at the red
// marker, p[0] holds the cells and p[1] to p[6] the six reds. Split at the cell marker, s[1]
// starts with the date and s[2] with the issue.
std::optional<PageDraw> cutRow(std::string_view row) {
    auto m = splitText(row, kBlue);
    if (m.size() < 2) {
        return std::nullopt;
    }
    auto p = splitText(m[0], kRed);
    if (p.size() < 7) {
        return std::nullopt;
    }
    auto s = splitText(p[0], kCell);
    if (s.size() < 3) {
        return std::nullopt;
    }
    PageDraw draw;
    draw.date = leftBytes(s[1], 10);
    draw.issue = leftBytes(s[2], 7);
    draw.blue = leftBytes(m[1], 2);
    for (std::size_t k = 0; k < 6; ++k) {
        draw.reds[k] = leftBytes(p[k + 1], 2);
    }
    bool numbersOk = allDigits(draw.blue, 2) &&
                     std::all_of(draw.reds.begin(), draw.reds.end(),
                                 [](const std::string& red) { return allDigits(red, 2); });
    if (!isDate(draw.date) || !allDigits(draw.issue, 7) || !numbersOk) {
        return std::nullopt;
    }
    return draw;
}

// Callers pass only text already checked as two digits, so "05" gives 5.
int twoDigits(const std::string& text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

Draw PageDraw::toDraw() const {
    Draw draw{issue, date, {}, twoDigits(blue)};
    for (std::size_t k = 0; k < 6; ++k) {
        draw.reds[k] = twoDigits(reds[k]);
    }
    return draw;
}

std::vector<PageDraw> parseResultsPage(std::string_view pageText) {
    std::vector<PageDraw> draws;
    auto afterHeader = splitText(pageText, kBlockStart);
    if (afterHeader.size() < 2) {
        return draws;
    }
    auto block = splitText(afterHeader[1], kBlockEnd);
    if (block.empty()) {
        return draws;
    }
    auto rows = splitText(block[0], kRowEnd);
    // The piece after the last row end is the table's tail, never a draw.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (auto draw = cutRow(rows[i])) {
            draws.push_back(std::move(*draw));
        }
    }
    return draws;
}

}  // namespace strikeout
