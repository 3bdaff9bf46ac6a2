// Whether a call was wrong: the number it names came up in the following draw.

#include <array>

#include "core/formula/formula.h"

namespace strikeout {

bool redCallIsWrong(int call, const std::array<int, 6>& followingReds) {
    for (int red : followingReds) {
        if (red == call) {
            return true;
        }
    }
    return false;
}

bool blueCallIsWrong(int call, int followingBlue) {
    return call == followingBlue;
}

}  // namespace strikeout
