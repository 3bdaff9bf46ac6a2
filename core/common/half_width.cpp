#include "core/common/half_width.h"

#include <cstring>

namespace strikeout {
namespace {

// U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E; U+3000 is E3 80 80. A byte
// that begins neither cannot begin a full-width form.
constexpr unsigned char kFormsLead = 0xEF;
constexpr unsigned char kSpaceLead = 0xE3;

}  // namespace

char halfWidthAt(std::string_view text, std::size_t pos) {
    if (pos + kFullWidthBytes > text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    const auto third = static_cast<unsigned char>(text[pos + 2]);
    if (lead == kSpaceLead) {
        return second == 0x80 && third == 0x80 ? ' ' : 0;
    }
    if (lead != kFormsLead) {
        return 0;
    }
    if (second == 0xBC && third >= 0x81 && third <= 0xBF) {
        return static_cast<char>('!' + (third - 0x81));  // U+FF01 '！' .. U+FF3F '＿'
    }
    if (second == 0xBD && third >= 0x80 && third <= 0x9E) {
        return static_cast<char>('`' + (third - 0x80));  // U+FF40 '｀' .. U+FF5E '～'
    }
    return 0;
}

bool hasFullWidth(std::string_view text) {
    if (text.empty()) {
        return false;  // memchr takes no null pointer, even for no bytes
    }
    // Formulas are read by the million when mining: the lead bytes are looked for with memchr.
    for (const unsigned char lead : {kFormsLead, kSpaceLead}) {
        const char* const begin = text.data();
        const char* at = begin;
        while ((at = static_cast<const char*>(
                    std::memchr(at, lead, text.size() - static_cast<std::size_t>(at - begin))))) {
            if (halfWidthAt(text, static_cast<std::size_t>(at - begin)) != 0) {
                return true;
            }
            ++at;
        }
    }
    return false;
}

std::string halfWidth(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const char c = halfWidthAt(text, pos); c != 0) {
            plain += c;
            pos += kFullWidthBytes;
        } else {
            plain += text[pos];
            ++pos;
        }
    }
    return plain;
}

std::string_view halfWidth(std::string_view text, std::string& storage) {
    if (!hasFullWidth(text)) {
        return text;
    }
    storage = halfWidth(text);
    return storage;
}

}  // namespace strikeout
