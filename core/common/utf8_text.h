#pragma once
// UTF-8 checks for text that comes from outside (files, pages, arguments) before it is shown or
// written as JSON.

#include <cstddef>
#include <string>
#include <string_view>

namespace strikeout {

// The length of the well-formed UTF-8 character at text[pos] (1 to 4), or 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t utf8CharLength(std::string_view text, std::size_t pos);

bool isValidUtf8(std::string_view text);

// The text without a character cut at its end (the first bytes of a multi-byte character whose
// last bytes are missing), as a byte limit leaves it.
std::string_view withoutCutCharacter(std::string_view text);

// The text with every byte that is not part of a well-formed character replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// A short printable quotation of outside input for a message: at most `maxChars` characters
// (then "..."), control bytes and bytes that are not UTF-8 written as \xNN.
std::string quotedInput(std::string_view text, std::size_t maxChars = 24);

}  // namespace strikeout
