/*
 * Turns text between UTF-8 and GBK or GB18030 by passing each call to convertText with its fixed
 * pair of encodings, and checks for UTF-8 by walking the bytes one character at a time.
 */
#include "core/common/gbk.h"

#include "core/common/os_text.h"

namespace strikeout {

Result<std::string> utf8ToGbk(std::string_view utf8) {
    return convertText(utf8, TextEncoding::Utf8, TextEncoding::Gbk);
}
Result<std::string> gbkToUtf8(std::string_view gbk) {
    return convertText(gbk, TextEncoding::Gbk, TextEncoding::Utf8);
}
Result<std::string> gb18030ToUtf8(std::string_view gb18030) {
    return convertText(gb18030, TextEncoding::Gb18030, TextEncoding::Utf8);
}

bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length: 0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx
        // four; a continuation byte (10xxxxxx) or 0xF8 and above as a lead gives 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // 0xC0 and 0xC1 could only begin a two-byte form of an ASCII character, so they are
        // refused; a character cut off by the end of the bytes also fails.
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace strikeout
