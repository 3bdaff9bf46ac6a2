#pragma once
// GBK <-> UTF-8 at the edge of the program (formula list files, results pages), by the system's
// own converter (os_text.h).

#include <string>
#include <string_view>

#include "core/common/result.h"

namespace strikeout {

// Fails when a character has no counterpart in the target code page.
Result<std::string> utf8ToGbk(std::string_view utf8);
Result<std::string> gbkToUtf8(std::string_view gbk);
Result<std::string> gb18030ToUtf8(std::string_view gb18030);

// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

}  // namespace strikeout
