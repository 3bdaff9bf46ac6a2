#pragma once
// The text operations that cutting draws out of a results page relies on, with the exact edge
// behaviour the cuts were designed around. Texts are UTF-8: a separator that is itself UTF-8 can
// only match at a character boundary, so byte searches never split a character.

#include <string>
#include <string_view>
#include <vector>

namespace strikeout {

// The text of a fetched page: the bytes up to the first zero byte, with every double quote
// removed so that attribute values stand bare (<td align=center>).
std::string pageText(std::string_view body);

// The pieces between occurrences of separator, empty pieces included; the rest after the last
// occurrence only when it is not empty. An empty text gives no pieces; a text without the
// separator (or an empty separator) gives one piece, the whole text.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator);

// Case-sensitive; an empty needle is found in any text that is not empty, and in no empty text.
bool containsText(std::string_view text, std::string_view needle);

// The first n bytes, or the whole text when it is shorter.
std::string_view leftBytes(std::string_view text, std::size_t n);

}  // namespace strikeout
