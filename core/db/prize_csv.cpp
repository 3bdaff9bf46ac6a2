#include "core/db/prize_csv.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "core/common/file_bytes.h"
#include "core/common/utf8_text.h"
#include "core/db/prize_check.h"

namespace strikeout {
namespace {

std::string header() {
    std::string text = "issue,sales,pool";
    for (int g = 1; g <= kPrizeGrades; ++g) {
        text += ",count" + std::to_string(g) + ",amount" + std::to_string(g);
    }
    return text + ",source";
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(comma + 1);
    }
}

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

// An empty field is unknown; otherwise a whole number of at most 15 digits.
bool readValue(std::string_view field, std::optional<std::int64_t>& out) {
    if (field.empty()) {
        out.reset();
        return true;
    }
    if (!allDigits(field) || field.size() > 15) {
        return false;
    }
    std::int64_t value = 0;
    for (char c : field) {
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// Empty when the line is a good row; the reason otherwise.
std::string parseLine(std::string_view line, std::size_t columns, DrawPrizes& row) {
    const auto fields = splitFields(line);
    if (fields.size() != columns) {
        return "应有 " + std::to_string(columns) + " 项，实有 " + std::to_string(fields.size()) +
               " 项";
    }
    if (fields[0].size() != 7 || !allDigits(fields[0])) {
        return "期号“" + quotedInput(fields[0]) + "”不是 7 位数字";
    }
    row.issue = fields[0];
    std::vector<std::optional<std::int64_t>*> targets{&row.sales, &row.pool};
    for (int g = 1; g <= kPrizeGrades; ++g) {
        GradePrize& grade = row.grades[static_cast<std::size_t>(g - 1)];
        targets.push_back(&grade.count);
        targets.push_back(&grade.amount);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!readValue(fields[i + 1], *targets[i])) {
            return "第 " + std::to_string(i + 2) + " 项“" + quotedInput(fields[i + 1]) +
                   "”不是整数";
        }
    }
    row.source = fields.back();
    if (row.source.empty()) {
        return "没有来源";
    }
    // A source is a name: a control character (a second line end "\r\r\n", say) is none.
    if (std::any_of(row.source.begin(), row.source.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return "来源“" + quotedInput(row.source) + "”含有控制字符";
    }
    // Only values a draw can have paid are taken.
    for (const PrizeValueFault& fault : prizeFaults(row)) {
        const auto field = static_cast<std::size_t>(fault.field + 1);
        return "第 " + std::to_string(field + 1) + " 项“" + quotedInput(fields[field]) + "”" +
               std::string(prizeFaultText(fault.fault));
    }
    return {};
}

}  // namespace

Result<std::vector<DrawPrizes>> parsePrizeCsv(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string expected = header();
    const std::size_t columns = splitFields(expected).size();
    std::vector<DrawPrizes> rows;
    std::set<std::string> seen;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (number == 1) {
            if (line != expected) {
                return Error{"第 1 行：表头不是 " + expected};
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        DrawPrizes row;
        std::string reason = parseLine(line, columns, row);
        if (reason.empty() && !seen.insert(row.issue).second) {
            reason = "期号 " + row.issue + " 出现两次";
        }
        if (!reason.empty()) {
            return Error{"第 " + std::to_string(number) + " 行：" + reason};
        }
        rows.push_back(std::move(row));
    }
    if (number == 0) {
        return Error{"第 1 行：表头不是 " + expected};
    }
    return rows;
}

Result<std::vector<DrawPrizes>> readPrizeCsv(const std::string& path) {
    // Decades of draws take a few megabytes.
    constexpr InputFileKind kPrizeFile{"奖级文件", std::uint64_t{64} << 20};
    auto bytes = readFileBytes(path, kPrizeFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto rows = parsePrizeCsv(*bytes);
    if (!rows) {
        return Error{path + "：" + rows.error()};
    }
    return rows;
}

}  // namespace strikeout
