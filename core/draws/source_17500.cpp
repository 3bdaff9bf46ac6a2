#include "core/draws/source_17500.h"

#include <algorithm>

namespace strikeout {
namespace {

bool isMoneyField(std::string_view field) {
    return field == "-" ||
           std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<SourceDraw> readLine(std::string_view line) {
    auto fields = splitFields(line, " \t\r");
    if (fields.size() != 29 && fields.size() != 31) {
        return std::nullopt;
    }
    if (!std::all_of(fields.begin() + 15, fields.end(), isMoneyField)) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> reds;
    std::array<std::string_view, 6> order;
    for (std::size_t k = 0; k < 6; ++k) {
        reds[k] = fields[2 + k];
        order[k] = fields[9 + k];
    }
    return makeSourceDraw(std::string(fields[0]), std::string(fields[1]), reds, fields[8], &order);
}

}  // namespace

Result<SourceAnswer> parse17500Text(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    SourceAnswer answer;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        if (auto draw = readLine(line)) {
            answer.draws.push_back(std::move(*draw));
        } else if (end == text.size()) {
            // The text stops inside a line: the answer was cut short, and the lines it lost are
            // the newest ones. What arrived cannot stand for the whole file.
            return Error{std::string(kCutAnswer)};
        } else {
            ++answer.unreadable;
        }
    }
    if (answer.draws.empty()) {
        return Error{"不是 17500 开奖数据"};
    }
    return answer;
}

}  // namespace strikeout
