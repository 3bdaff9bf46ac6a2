#pragma once
// SHA-256 of a byte string, as 64 lowercase hexadecimal digits. Plain function; any thread.

#include <string>
#include <string_view>

namespace strikeout {

std::string sha256Hex(std::string_view bytes);

}  // namespace strikeout
