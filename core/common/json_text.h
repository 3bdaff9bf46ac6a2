#pragma once
// JSON string literals for the command line's machine-readable output.

#include <string>
#include <string_view>

namespace strikeout {

// `text` as a quoted JSON string, with quotes, backslashes and control bytes escaped. Always
// valid UTF-8: a byte of `text` that is not part of a UTF-8 character becomes U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace strikeout
