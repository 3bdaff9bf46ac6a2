#pragma once
// Text from one encoding to another, by the system's own converter (iconv on Linux, the code
// pages of Windows). Implemented per system (os_posix.cpp, os_windows.cpp). Any thread.

#include <string>
#include <string_view>

#include "core/common/result.h"

namespace strikeout {

enum class TextEncoding { Utf8, Gbk, Gb18030 };

// Fails when a byte sequence is not a character of `from`, or a character has no counterpart in
// `to`.
Result<std::string> convertText(std::string_view input, TextEncoding from, TextEncoding to);

}  // namespace strikeout
