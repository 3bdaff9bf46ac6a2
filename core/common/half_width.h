#pragma once
// What a Chinese input method types in full width — digits, letters, operators, brackets
// (１２＋（Ａ）) and the ideographic space — read as the plain ASCII the player means. Every box a
// player types numbers, ranges, issues or formulas into reads its text through here.
//
// One character for one: the n-th character of the plain text stands where the n-th character
// typed stood, so a place counted in characters (a formula's "第 N 个字符处") holds for both.

#include <cstddef>
#include <string>
#include <string_view>

namespace strikeout {

// Every full-width form is three bytes long in UTF-8.
inline constexpr std::size_t kFullWidthBytes = 3;

// The ASCII character the full-width form beginning at text[pos] stands for (U+FF01..U+FF5E are
// '!'..'~', U+3000 is ' '), or 0 when none begins there.
char halfWidthAt(std::string_view text, std::size_t pos);

// Whether the text holds a full-width form.
bool hasFullWidth(std::string_view text);

// The text with every full-width form replaced by its ASCII character; everything else as it
// stands.
std::string halfWidth(std::string_view text);

// The same without a copy when there is nothing to replace: `text` itself, or the plain text
// made in `storage`, which must outlive the view.
std::string_view halfWidth(std::string_view text, std::string& storage);

}  // namespace strikeout
