/*
 * Judges a blue call against the following draw's blue: no mode gives false, and each mode
 * compares the two numbers, their parity, or whether each is 8 or below.
 */
#include "core/prediction/blue_mode.h"

namespace strikeout {
namespace {

bool isSmall(int blue) {
    return blue <= 8;
}

}  // namespace

bool blueCallIsRight(std::optional<BlueMode> mode, int call, int followingBlue) {
    if (!mode) {
        return false;
    }
    switch (*mode) {
        case BlueMode::SingleNumber:
            return call != followingBlue;
        case BlueMode::Parity:
            return call % 2 != followingBlue % 2;
        case BlueMode::Size:
            return isSmall(call) != isSmall(followingBlue);
    }
    return false;
}

}  // namespace strikeout
