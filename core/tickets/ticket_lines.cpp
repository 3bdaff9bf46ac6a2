#include "core/tickets/ticket_lines.h"

#include <algorithm>

#include "core/common/gbk.h"
#include "core/common/half_width.h"
#include "core/common/utf8_text.h"

namespace strikeout {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string plainTicketForms(std::string_view line) {
    std::string plain = halfWidth(line);
    std::replace(plain.begin(), plain.end(), '\t', ' ');
    return plain;
}

std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
}

Result<std::vector<int>> ticketNumberFields(std::string_view text) {
    std::vector<int> numbers;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ' || text[pos] == ',') {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') {
            ++end;
        }
        const std::string_view field = text.substr(pos, end - pos);
        const bool digits =
            field.size() <= 2 &&
            std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            return Error{"不是号码：" + quotedInput(field)};
        }
        numbers.push_back(field.size() == 1 ? field[0] - '0'
                                            : (field[0] - '0') * 10 + (field[1] - '0'));
        pos = end;
    }
    return numbers;
}

Status forEachTicketLine(std::string_view bytes,
                         const std::function<Status(const std::string& line)>& read) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // Line ends are found in the bytes: no byte of a GBK character is "\r" or "\n".
    const bool utf8 = isValidUtf8(bytes);
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        end = end == bytes.npos ? bytes.size() : end;
        const std::string_view raw = bytes.substr(pos, end - pos);
        pos = end + (bytes.substr(end).starts_with("\r\n") ? 2 : 1);
        ++lineNumber;
        const std::string where = "第 " + std::to_string(lineNumber) + " 行";
        std::string line(raw);
        if (!utf8) {
            auto decoded = gbkToUtf8(raw);
            if (!decoded) {
                return Error{where + "不是 UTF-8 或 GBK 文字"};
            }
            line = std::move(*decoded);
        }
        if (plainTicketForms(line).find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        if (auto done = read(line); !done) {
            return Error{where + "：" + done.error() + "：" + quotedInput(line, 40)};
        }
    }
    return success();
}

}  // namespace strikeout
