#pragma once
// Reading the number a text begins with, the way a player's edited cells and result texts are
// read: leading blanks skipped, an optional sign, digits (full-width forms count), and 0 when
// the text begins with no number at all. Never fails.

#include <cstdint>
#include <string_view>

namespace strikeout {

// "12abc" -> 12, "　３" -> 3, "-4" -> -4, "x1" -> 0; saturates instead of overflowing.
std::int64_t leadingInteger(std::string_view text);
// As leadingInteger, with an optional fraction and exponent: "81.81%" -> 81.81, "abc" -> 0.
double leadingNumber(std::string_view text);

}  // namespace strikeout
