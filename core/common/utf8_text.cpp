/*
 * Checks, repairs and quotes UTF-8 text that comes from outside. utf8CharLength is the one decoder
 * of well-formed characters: isValidUtf8, validUtf8 and quotedInput step through the text by its
 * result. withoutCutCharacter looks only at the trailing bytes, to drop a character that a byte
 * limit split.
 */
#include "core/common/utf8_text.h"

#include <cstdio>

namespace strikeout {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// pos must be below text.size(), since the lead byte is read without a check; the size test below
// keeps the later reads in range.
std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrowed where forms are invalid
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // For E0 80 80 the second byte is below the narrowed low of A0, so the overlong form gives 0;
    // a sequence shorter than its length also gives 0.
    if (text.size() - pos < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!isContinuation(byte(k))) {
            return 0;
        }
    }
    return length;
}

std::string_view withoutCutCharacter(std::string_view text) {
    std::size_t lead = text.size();
    std::size_t continuations = 0;
    // At most three continuation bytes are stepped over, since no character has more.
    while (lead > 0 && continuations < 3 &&
           isContinuation(static_cast<unsigned char>(text[lead - 1]))) {
        --lead;
        ++continuations;
    }
    if (lead == 0) {
        return text;
    }
    --lead;
    const auto byte = static_cast<unsigned char>(text[lead]);
    // For text ending E4 B8, lead E4 gives length 3 but only one continuation follows, so those
    // two bytes are dropped.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return continuations + 1 < length ? text.substr(0, lead) : text;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8CharLength(text, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = utf8CharLength(text, pos);
        if (length == 0) {
            // Each bad byte becomes one replacement, and stepping a single byte lets the next
            // well-formed character be found again.
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++pos;
        } else {
            out += text.substr(pos, length);
            pos += length;
        }
    }
    return out;
}

std::string quotedInput(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    std::size_t pos = 0;
    for (; pos < text.size() && chars < maxChars; ++chars) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = utf8CharLength(text, pos);
        // Control bytes and DEL are one-byte characters, so they are escaped here too; each escape
        // counts as one of maxChars.
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
            out += escaped;
            ++pos;
        } else {
            out += text.substr(pos, length);
            pos += length;
        }
    }
    // The ellipsis appears only when bytes are left after maxChars characters.
    if (pos < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace strikeout
