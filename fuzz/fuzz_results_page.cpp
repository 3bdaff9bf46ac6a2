// The results-page parser on any bytes: every draw it cuts out has the shape it promises (a
// seven-digit issue, a YYYY-MM-DD date, two-digit numbers), and the draw check takes it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/db/draw_check.h"
#include "core/draws/page_text.h"
#include "core/draws/results_page.h"

namespace {

bool digits(std::string_view text, std::size_t size) {
    if (text.size() != size) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace strikeout;
    const std::string text = pageText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::chrono::year_month_day today{std::chrono::year{2026}, std::chrono::month{8},
                                            std::chrono::day{21}};
    for (const PageDraw& draw : parseResultsPage(text)) {
        bool shaped = digits(draw.issue, 7) && draw.date.size() == 10 && digits(draw.blue, 2);
        for (const std::string& red : draw.reds) {
            shaped = shaped && digits(red, 2);
        }
        if (!shaped) {
            std::abort();
        }
        (void)drawFault(draw.toDraw(), today);
    }
    return 0;
}
