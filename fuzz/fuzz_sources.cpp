// The four source parsers (17500 text, zhcw JSON, welfare-lottery JSON, 500.com table) on any
// bytes. Every draw they give has the shape the update relies on: reds sorted, numbers of one
// or two digits, a drawn order that holds the same six reds, prizes a draw can have paid (each
// prize field refused named with its reason); a refusal comes with a reason.
// Setting apart the issues given twice leaves one draw per issue, and the conflicts each hold
// two or more different draws of their issue.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/db/draw_check.h"
#include "core/db/prize_check.h"
#include "core/draws/source_17500.h"
#include "core/draws/source_500.h"
#include "core/draws/source_cwl.h"
#include "core/draws/source_zhcw.h"

namespace {

using namespace strikeout;

void check(const Result<SourceAnswer>& answer) {
    if (!answer) {
        if (answer.error().empty()) {
            std::abort();
        }
        return;
    }
    const std::chrono::year_month_day today{std::chrono::year{2026}, std::chrono::month{8},
                                            std::chrono::day{21}};
    std::vector<SourceDraw> draws = answer->draws;
    for (const SourceDraw& draw : draws) {
        const auto& reds = draw.draw.reds;
        if (!std::is_sorted(reds.begin(), reds.end()) || reds.front() < 0 || reds.back() > 99 ||
            draw.draw.blue < 0 || draw.draw.blue > 99) {
            std::abort();
        }
        if (draw.drawnOrder) {
            auto order = *draw.drawnOrder;
            std::sort(order.begin(), order.end());
            if (order != reds) {
                std::abort();
            }
        }
        if (draw.prizes && !prizeFaults(*draw.prizes).empty()) {
            std::abort();
        }
        for (const RefusedPrize& refused : draw.refusedPrizes) {
            if (refused.field.empty() || refused.reason.empty()) {
                std::abort();
            }
        }
        (void)drawFault(draw.draw, today);
    }
    const std::size_t before = draws.size();
    const DrawConflicts conflicts = takeConflicts(draws);
    std::set<std::string> issues;
    for (const SourceDraw& draw : draws) {
        if (!issues.insert(draw.draw.issue).second || conflicts.contains(draw.draw.issue)) {
            std::abort();
        }
    }
    std::size_t inConflicts = 0;
    for (const auto& [issue, variants] : conflicts) {
        if (variants.size() < 2) {
            std::abort();
        }
        for (std::size_t i = 0; i < variants.size(); ++i) {
            if (variants[i].draw.issue != issue) {
                std::abort();
            }
            for (std::size_t j = i + 1; j < variants.size(); ++j) {
                if (sameNumbers(variants[i].draw, variants[j].draw)) {
                    std::abort();
                }
            }
        }
        inConflicts += variants.size();
    }
    if (draws.size() + inConflicts > before) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(parse17500Text(bytes));
    check(parseZhcwAnswer(bytes));
    check(parseCwlAnswer(bytes));
    check(parse500Table(bytes));
    return 0;
}
