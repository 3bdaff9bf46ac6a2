// The readers of the option values a player types on any bytes: a number list ("1-6,9"), a
// filter ("和值=80-120") and a guarantee ("6:5"). Each either refuses with a message that is
// UTF-8, or gives a value within its bounds that its own text, written back, reads as the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/utf8_text.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/red_filter.h"

namespace {

using namespace strikeout;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The list with runs written "5-9", as a player would type it.
std::string runsText(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) {
            ++j;
        }
        text += (text.empty() ? "" : "，") + std::to_string(numbers[i]);
        if (j > i) {
            text += "-" + std::to_string(numbers[j]);
        }
        i = j + 1;
    }
    return text;
}

void numberList(std::string_view text, int least, int most) {
    const auto numbers = parseNumberList(text, least, most);
    if (!numbers) {
        check(!numbers.error().empty() && isValidUtf8(numbers.error()));
        return;
    }
    for (std::size_t i = 0; i < numbers->size(); ++i) {
        check((*numbers)[i] >= least && (*numbers)[i] <= most);
        check(i == 0 || (*numbers)[i - 1] < (*numbers)[i]);  // ascending, each once
    }
    for (const std::string& again : {numbersText(*numbers), runsText(*numbers)}) {
        const auto reread = parseNumberList(again, least, most);
        check(reread.ok() && *reread == *numbers);
    }
}

void filter(std::string_view text) {
    const auto parsed = parseRedFilter(text);
    if (!parsed) {
        check(!parsed.error().empty() && isValidUtf8(parsed.error()));
        return;
    }
    check(0 <= parsed->least && parsed->least <= parsed->most && parsed->most <= 999);
    check(static_cast<std::size_t>(parsed->statistic) < kRedStatisticCount);
    const auto reread = parseRedFilter(redFilterText(*parsed));
    check(reread.ok() && *reread == *parsed);
}

void guarantee(std::string_view text) {
    const auto parsed = parseGuarantee(text);
    if (!parsed) {
        check(!parsed.error().empty() && isValidUtf8(parsed.error()));
        return;
    }
    check(1 <= parsed->t && parsed->t <= parsed->m && parsed->m <= kGameRules.redsDrawn);
    const auto reread = parseGuarantee(guaranteeText(*parsed));
    check(reread.ok() && *reread == *parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    numberList(text, 1, kGameRules.reds);
    numberList(text, 1, kGameRules.blues);
    filter(text);
    guarantee(text);
    return 0;
}
