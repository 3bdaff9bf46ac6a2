#pragma once
// The one way numbers become text: reals with at most 13 significant digits and no trailing
// zeros ("%.13g": 81.25, 66.67, 100), integers in plain decimal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace strikeout {

std::string realText(double value);
// realText(value) appended to `out`.
void appendRealText(std::string& out, double value);
std::string integerText(std::int64_t value);
// An issue (期号) of `value` written with `digits` digits at least, zeros in front: the issue of
// a game written with a two-digit year keeps its leading zero (9154 with 5 digits is "09154").
std::string issueText(std::int64_t value, std::size_t digits);
// A share in percent with two decimals, rounded half up on the exact fraction, so no binary
// fraction decides a last digit: 75 of 89 → "84.27", 84275 of 100000 → "84.28", 0 of 0 → "0.00".
std::string sharePercentText(std::int64_t part, std::int64_t whole);
// An integer with its digits in groups of three, as money and counts are shown to the player:
// 34185280 → "34,185,280".
std::string groupedInteger(std::int64_t value);

// Whole number written in plain decimal, optional sign, nothing else; nullopt otherwise. Full-width
// forms read as plain ones ("－１２" is -12), here and in parseReal (half_width.h).
std::optional<std::int64_t> parseInteger(std::string_view text);
// A finite decimal number ("81.81", "-3", "1e2"), nothing else around it; nullopt otherwise.
std::optional<double> parseReal(std::string_view text);

}  // namespace strikeout
