#include "core/prediction/result_token.h"

#include "core/common/number_text.h"
#include "core/formula/formula.h"

namespace strikeout {

std::string redToken(double value) {
    return integerText(redFold(wholePartWithAllowance(value)));
}

std::optional<std::string> blueToken(double value, std::optional<BlueMode> mode) {
    if (!mode) {
        return std::nullopt;
    }
    const int blue = blueFold(wholePartCut(value));
    switch (*mode) {
        case BlueMode::SingleNumber:
            return integerText(blue);
        case BlueMode::Parity:
            return std::string(blue % 2 != 0 ? "单" : "双");
        case BlueMode::Size:
            return std::string(blue > 8 ? "大" : "小");
    }
    return std::nullopt;
}

}  // namespace strikeout
