#include "core/db/prize_csv.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "core/common/file_bytes.h"
#include "core/common/utf8_text.h"
#include "core/db/prize_check.h"

namespace strikeout {
namespace {

// The most grades of any rule of the game.
int gradesOf(const Game& game) {
    int most = 0;
    for (const PrizeRule& rule : game.prizeRules) {
        most = std::max(most, rule.grades);
    }
    return most;
}

}  // namespace

std::vector<int> prizeCsvFields(const Game& game) {
    std::vector<int> fields{0, 1};
    for (int g = 1; g <= gradesOf(game); ++g) {
        fields.push_back(countField(g));
        fields.push_back(amountField(g));
    }
    for (int g = 1; g <= (game.addOnPrice > 0 ? 2 : 0); ++g) {
        fields.push_back(addOnCountField(g));
        fields.push_back(addOnAmountField(g));
    }
    return fields;
}

std::string prizeCsvHeader(const Game& game) {
    std::string text = "issue,sales,pool";
    for (int g = 1; g <= gradesOf(game); ++g) {
        text += ",count" + std::to_string(g) + ",amount" + std::to_string(g);
    }
    for (int g = 1; g <= (game.addOnPrice > 0 ? 2 : 0); ++g) {
        text += ",addon_count" + std::to_string(g) + ",addon_amount" + std::to_string(g);
    }
    return text + ",source";
}

namespace {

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
std::string parseLine(std::string_view line, const Game& game, DrawPrizes& row) {
    const auto fields = splitFields(line);
    const std::vector<int> values = prizeCsvFields(game);
    const std::size_t columns = values.size() + 2;
    if (fields.size() != columns) {
        return "应有 " + std::to_string(columns) + " 项，实有 " + std::to_string(fields.size()) +
               " 项";
    }
    const auto digits = static_cast<std::size_t>(game.issueDigits);
    if (fields[0].size() != digits || !allDigits(fields[0])) {
        return "期号“" + quotedInput(fields[0]) + "”不是 " + std::to_string(digits) + " 位数字";
    }
    row.issue = fields[0];
    // The column of each field, for the message about it.
    std::map<int, std::size_t> columnOf;
    for (std::size_t i = 0; i < values.size(); ++i) {
        columnOf[values[i]] = i + 1;
        if (!readValue(fields[i + 1], prizeValue(row, values[i]))) {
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
    for (const PrizeValueFault& fault : prizeFaults(row, game)) {
        const std::size_t column = columnOf.at(fault.field);
        return "第 " + std::to_string(column + 1) + " 项“" + quotedInput(fields[column]) + "”" +
               std::string(prizeFaultText(fault.fault));
    }
    return {};
}

}  // namespace

Result<std::vector<DrawPrizes>> parsePrizeCsv(std::string_view text, const Game& game) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string expected = prizeCsvHeader(game);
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
        std::string reason = parseLine(line, game, row);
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

Result<std::vector<DrawPrizes>> readPrizeCsv(const std::string& path, const Game& game) {
    // Decades of draws take a few megabytes.
    constexpr InputFileKind kPrizeFile{"奖级文件", std::uint64_t{64} << 20};
    auto bytes = readFileBytes(path, kPrizeFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto rows = parsePrizeCsv(*bytes, game);
    if (!rows) {
        return Error{path + "：" + rows.error()};
    }
    return rows;
}

}  // namespace strikeout
