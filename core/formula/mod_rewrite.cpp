// The first step of reading a formula as the player typed it: "%" stands for mod.

#include <string>
#include <string_view>

#include "core/formula/formula.h"

namespace strikeout {

std::string modRewrite(std::string_view formula) {
    if (formula.find('%') == std::string_view::npos) {
        return std::string(formula);  // most formulas: a plain copy
    }
    std::string rewritten;
    rewritten.reserve(formula.size() + 8);
    for (char c : formula) {
        if (c == '%') {
            rewritten += " mod ";
        } else {
            rewritten += c;
        }
    }
    return rewritten;
}

}  // namespace strikeout
