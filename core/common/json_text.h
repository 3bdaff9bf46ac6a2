#pragma once
// JSON string literals for the command line's machine-readable output.

#include <string>
#include <string_view>

namespace strikeout {

// `text` (UTF-8) as a quoted JSON string, with quotes, backslashes and control bytes escaped.
std::string jsonString(std::string_view text);

}  // namespace strikeout
