#include "core/prediction/leading_number.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace strikeout {
namespace {

// Full-width digits (U+FF10..U+FF19) are EF BC 90..99 in UTF-8.
bool fullWidthDigitAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEF &&
           static_cast<unsigned char>(text[i + 1]) == 0xBC &&
           static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
           static_cast<unsigned char>(text[i + 2]) <= 0x99;
}

// Blanks: space, tab and the ideographic space (U+3000, E3 80 80).
std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else if (text.substr(i, 3) == "\xE3\x80\x80") {
            i += 3;
        } else {
            break;
        }
    }
    return i;
}

// Appends the run of digits starting at i to out (full-width turned to ASCII); returns the
// position after it.
std::size_t takeDigits(std::string_view text, std::size_t i, std::string& out) {
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            out += text[i];
            ++i;
        } else if (fullWidthDigitAt(text, i)) {
            out += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 3;
        } else {
            break;
        }
    }
    return i;
}

// The ASCII form of the number the text begins with ("" when there is none).
std::string numberPrefix(std::string_view text, bool withFraction) {
    std::size_t i = skipBlanks(text, 0);
    std::string out;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out += text[i];
        ++i;
    }
    const std::size_t signLength = out.size();
    i = takeDigits(text, i, out);
    bool anyDigit = out.size() > signLength;
    if (withFraction && i < text.size() && text[i] == '.') {
        std::string fraction = ".";
        i = takeDigits(text, i + 1, fraction);
        if (fraction.size() > 1 || anyDigit) {
            out += fraction;
            anyDigit = anyDigit || fraction.size() > 1;
        }
    }
    if (!anyDigit) {
        return {};
    }
    if (withFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent += text[j];
            ++j;
        }
        const std::size_t before = exponent.size();
        takeDigits(text, j, exponent);
        if (exponent.size() > before) {
            out += exponent;
        }
    }
    return out;
}

}  // namespace

std::int64_t leadingInteger(std::string_view text) {
    const std::string prefix = numberPrefix(text, false);
    if (prefix.empty()) {
        return 0;
    }
    // strtoll saturates at the limits, which is what a count or a ball number needs.
    return std::strtoll(prefix.c_str(), nullptr, 10);
}

double leadingNumber(std::string_view text) {
    const std::string prefix = numberPrefix(text, true);
    if (prefix.empty()) {
        return 0;
    }
    const double value = std::strtod(prefix.c_str(), nullptr);
    if (value > std::numeric_limits<double>::max()) {
        return std::numeric_limits<double>::max();
    }
    if (value < -std::numeric_limits<double>::max()) {
        return -std::numeric_limits<double>::max();
    }
    return value;
}

}  // namespace strikeout
