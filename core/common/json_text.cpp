#include "core/common/json_text.h"

#include <cstdio>

#include "core/common/utf8_text.h"

namespace strikeout {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : validUtf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace strikeout
