#include "core/prediction/leading_number.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "core/common/half_width.h"

namespace strikeout {
namespace {

// Blanks: space and tab (the ideographic space reads as a space).
std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    return i;
}

// Appends the run of digits starting at i to out; returns the position after it.
std::size_t takeDigits(std::string_view text, std::size_t i, std::string& out) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        out += text[i];
        ++i;
    }
    return i;
}

// The ASCII form of the number the text begins with ("" when there is none).
std::string numberPrefix(std::string_view typed, bool withFraction) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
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
