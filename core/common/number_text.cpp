/*
 * Formats numbers for display and parses typed ones. realText and appendRealText try an
 * exact-hundredths path first and fall back to std::to_chars with 13 significant digits. The
 * percent and grouping helpers work in integers only. Both parsers read the typed text through
 * halfWidth, check its characters themselves and leave the value to strtoll or strtod.
 */
#include "core/common/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/common/half_width.h"

namespace strikeout {

std::string realText(double value) {
    std::string text;
    appendRealText(text, value);
    return text;
}

namespace {

// A value that is a whole number of hundredths k / 100 (an accuracy, 81.25; a count, 94) with
// |k| below 10^12 prints as that decimal: its at most 12 digits survive %.13g's rounding, which
// then drops the trailing zeros and a point left bare. False for any other value.
bool appendHundredths(std::string& out, double value) {
    constexpr double kLimit = 1e12;
    const double scaled = value * 100;
    // Written negated so that a NaN, which compares false, also fails; the bound also keeps
    // llround in range.
    if (!(std::fabs(scaled) < kLimit)) {
        return false;
    }
    const auto k = static_cast<std::int64_t>(std::llround(scaled));
    // Only a value equal to the double nearest k / 100 passes: 81.25 gives k 8125, and 8125 / 100
    // is 81.25 again; 0.125 gives k 13, and 0.13 differs, so it falls to to_chars.
    if (static_cast<double>(k) / 100 != value) {
        return false;
    }
    if (k < 0) {
        out += '-';
    }
    // Whole part, then at most two decimals without a trailing zero: 8125 is "81.25", 8150 is
    // "81.5", 9400 is "94". A -0.0 rounds to k 0 and prints "0".
    const std::uint64_t magnitude =
        k < 0 ? static_cast<std::uint64_t>(-k) : static_cast<std::uint64_t>(k);
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude / 100).ptr);
    const auto cents = static_cast<unsigned>(magnitude % 100);
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            out += static_cast<char>('0' + cents % 10);
        }
    }
    return true;
}

}  // namespace

void appendRealText(std::string& out, double value) {
    // printf's %.13g, without its cost; never "-0".
    if (appendHundredths(out, value)) {
        return;
    }
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13).ptr;
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
        out += '0';
        return;
    }
    out.append(buffer, end);
}

std::string integerText(std::int64_t value) {
    return std::to_string(value);
}

std::string issueText(std::int64_t value, std::size_t digits) {
    std::string text = integerText(value);
    if (value >= 0 && text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

std::string sharePercentText(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) {
        return "0.00";
    }
    // Equals floor(part × 10000 / whole + 1/2) in integers: 75 of 89 is 1500089 / 178 = 8427, so
    // "84.27".
    const std::int64_t hundredths = (part * 20000 + whole) / (2 * whole);
    const std::string cents = integerText(hundredths % 100);
    return integerText(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string groupedInteger(std::int64_t value) {
    const auto magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: in 34185280
        // (8 digits) that is before index 2 and before index 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return value < 0 ? "-" + text : text;
}

std::optional<std::int64_t> parseInteger(std::string_view typed) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
    // A sign and 19 digits make 20 characters, the most an int64 needs; longer text is refused,
    // even when it has leading zeros.
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        i = 1;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') {
            return std::nullopt;
        }
    }
    std::string copy(text);
    errno = 0;
    long long value = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseReal(std::string_view typed) {
    std::string plain;
    const std::string_view text = halfWidth(typed, plain);
    if (text.empty() || text.size() > 64) {
        return std::nullopt;
    }
    // Only digits, the point, signs and exponent letters pass, which keeps out spaces, "inf",
    // "nan" and hexadecimal that strtod would otherwise take.
    for (char c : text) {
        bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // strtod must use every character ("1e" or "1.2.3" leave some over), and an overflow such as
    // "1e999" gives infinity, which is refused.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace strikeout
