#include "core/tickets/guarantee.h"

#include "core/common/half_width.h"
#include "core/common/utf8_text.h"

namespace strikeout {

Result<Guarantee> parseGuarantee(std::string_view typed, const Game& game) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
    const bool shaped = text.size() == 3 && text[1] == ':' && text[0] >= '1' && text[0] <= '9' &&
                        text[2] >= '1' && text[2] <= '9';
    const int m = shaped ? text[0] - '0' : 0;
    const int t = shaped ? text[2] - '0' : 0;
    const int most = game.redsDrawn;
    if (!shaped || m > most || t > m) {
        const Guarantee example{most, most - 1};
        return Error{"保证要写成 M:T，1 ≤ T ≤ M ≤ " + std::to_string(most) + "（如 " +
                     guaranteeText(example) + " 即" + guaranteeName(example) + "）：" +
                     quotedInput(text)};
    }
    return Guarantee{m, t};
}

std::string guaranteeText(Guarantee guarantee) {
    return std::to_string(guarantee.m) + ":" + std::to_string(guarantee.t);
}

std::string guaranteeName(Guarantee guarantee) {
    return "中" + std::to_string(guarantee.m) + "保" + std::to_string(guarantee.t);
}

}  // namespace strikeout
