// The sports-lottery site's 大乐透 answer reader on any bytes. Every draw it gives has the shape
// the update relies on: five front numbers sorted and two back numbers sorted, one or two digits
// each, the sixth front place empty, a drawn order that holds the same five front numbers, and
// prizes a draw of the game can have paid (each field refused named with its reason); a refusal
// comes with a reason.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/db/draw_check.h"
#include "core/db/prize_check.h"
#include "core/draws/source_sporttery.h"

namespace {

using namespace strikeout;

bool twoDigits(int n) {
    return n >= 0 && n <= 99;
}

void check(const Result<SourceAnswer>& answer) {
    if (!answer) {
        if (answer.error().empty()) {
            std::abort();
        }
        return;
    }
    const std::chrono::year_month_day today{std::chrono::year{2026}, std::chrono::month{10},
                                            std::chrono::day{12}};
    const auto fronts = static_cast<std::ptrdiff_t>(kDaletou.redsDrawn);
    for (const SourceDraw& read : answer->draws) {
        const Draw& draw = read.draw;
        const auto end = draw.reds.begin() + fronts;
        if (!std::is_sorted(draw.reds.begin(), end) ||
            !std::all_of(draw.reds.begin(), end, twoDigits) ||
            std::any_of(end, draw.reds.end(), [](int n) { return n != 0; }) ||
            !twoDigits(draw.blue) || !twoDigits(draw.blue2) || draw.blue > draw.blue2) {
            std::abort();
        }
        if (read.drawnOrder) {
            auto order = *read.drawnOrder;
            std::sort(order.begin(), order.begin() + fronts);
            if (order != draw.reds) {
                std::abort();
            }
        }
        if (read.prizes &&
            (read.prizes->issue != draw.issue || !prizeFaults(*read.prizes, kDaletou).empty())) {
            std::abort();
        }
        for (const RefusedPrize& refused : read.refusedPrizes) {
            if (refused.field.empty() || refused.reason.empty()) {
                std::abort();
            }
        }
        (void)drawFault(draw, today, kDaletou);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(parseSportteryAnswer(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
