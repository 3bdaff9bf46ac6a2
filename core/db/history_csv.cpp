#include "core/db/history_csv.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "core/common/file_bytes.h"
#include "core/common/number_text.h"
#include "core/common/utf8_text.h"

namespace strikeout {
namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = line.find(',', start);
        fields.push_back(
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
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

// A whole number of 元 or an empty field (unknown).
bool readMoney(std::string_view field, std::optional<std::int64_t>& out) {
    if (field.empty()) {
        return true;
    }
    out = allDigits(field) ? parseInteger(field) : std::nullopt;
    return out.has_value();
}

// Empty when the line is a good draw; the reason otherwise.
std::string parseLine(std::string_view line, const Game& game, Draw& draw, DrawPrizes& money) {
    auto fields = splitFields(line);
    const std::size_t balls = static_cast<std::size_t>(game.redsDrawn + game.bluesDrawn);
    if (fields.size() != 2 + balls && fields.size() != 4 + balls) {
        return "应有 " + std::to_string(2 + balls) + " 项，实有 " + std::to_string(fields.size()) +
               " 项";
    }
    const auto digits = static_cast<std::size_t>(game.issueDigits);
    if (fields[0].size() != digits || !allDigits(fields[0])) {
        return "期号“" + quotedInput(fields[0]) + "”不是 " + std::to_string(digits) + " 位数字";
    }
    if (!isIsoDate(fields[1])) {
        return "日期“" + quotedInput(fields[1]) + "”不是 YYYY-MM-DD";
    }
    draw.issue = fields[0];
    draw.date = fields[1];
    const int reds = game.redsDrawn;
    for (int k = 0; k < static_cast<int>(balls); ++k) {
        std::string_view field = fields[static_cast<std::size_t>(k) + 2];
        auto value = allDigits(field) ? parseInteger(field) : std::nullopt;
        const bool red = k < reds;
        int limit = red ? game.reds : game.blues;
        if (!value || *value < 1 || *value > limit) {
            const std::string_view name = red ? game.redNames[static_cast<std::size_t>(k)]
                                              : game.blueNames[static_cast<std::size_t>(k - reds)];
            return std::string(name) + "“" + quotedInput(field) + "”不是 1–" +
                   std::to_string(limit) + " 的号码";
        }
        if (red) {
            draw.reds[static_cast<std::size_t>(k)] = static_cast<int>(*value);
        } else if (k == reds) {
            draw.blue = static_cast<int>(*value);
        } else {
            draw.blue2 = static_cast<int>(*value);
        }
    }
    // "六个红球有重复"
    constexpr std::string_view kCounts[] = {"", "一", "两", "三", "四", "五", "六"};
    std::set<int> redSet(draw.reds.begin(), draw.reds.begin() + reds);
    if (static_cast<int>(redSet.size()) != reds) {
        return std::string(kCounts[reds]) + "个" + std::string(game.words.red) + "有重复";
    }
    if (game.bluesDrawn > 1 && draw.blue == draw.blue2) {
        return std::string(kCounts[game.bluesDrawn]) + "个" + std::string(game.words.blue) +
               "有重复";
    }
    money.issue = draw.issue;
    if (fields.size() == 4 + balls) {
        if (!readMoney(fields[2 + balls], money.sales)) {
            return "销售额“" + quotedInput(fields[2 + balls]) + "”不是整数";
        }
        if (!readMoney(fields[3 + balls], money.pool)) {
            return "奖池“" + quotedInput(fields[3 + balls]) + "”不是整数";
        }
    }
    return {};
}

}  // namespace

bool isIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) {
        return false;
    }
    int year = std::stoi(std::string(text.substr(0, 4)));
    int month = std::stoi(std::string(text.substr(5, 2)));
    int day = std::stoi(std::string(text.substr(8, 2)));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

Result<std::vector<Draw>> parseHistoryCsv(std::string_view text, const Game& game,
                                          std::vector<DrawPrizes>* money) {
    std::vector<Draw> draws;
    std::set<std::string> seen;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (number == 1 && line.rfind("issue,", 0) == 0) {
            continue;
        }
        if (line.empty()) {
            continue;
        }
        Draw draw;
        DrawPrizes row;
        std::string reason = parseLine(line, game, draw, row);
        if (reason.empty() && !seen.insert(draw.issue).second) {
            reason = "期号 " + draw.issue + " 出现了两次";
        }
        if (!reason.empty()) {
            return Error{"第 " + std::to_string(number) + " 行：" + reason};
        }
        draws.push_back(std::move(draw));
        if (money != nullptr && (row.sales || row.pool)) {
            row.source = "history";
            money->push_back(std::move(row));
        }
    }
    if (draws.empty()) {
        return Error{"文件里没有一期开奖"};
    }
    return draws;
}

Result<std::vector<Draw>> readHistoryCsv(const std::string& path, const Game& game,
                                         std::vector<DrawPrizes>* money) {
    // Decades of draws take a few hundred kilobytes.
    constexpr InputFileKind kHistoryFile{"开奖历史文件", std::uint64_t{16} << 20};
    auto bytes = readFileBytes(path, kHistoryFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto draws = parseHistoryCsv(*bytes, game, money);
    if (!draws) {
        return Error{path + "：" + draws.error()};
    }
    return draws;
}

Status attachDrawnOrder(std::vector<Draw>& draws, const std::vector<Draw>& ordered) {
    std::map<std::string_view, const Draw*> byIssue;
    for (const Draw& draw : ordered) {
        byIssue.emplace(draw.issue, &draw);
    }
    for (Draw& draw : draws) {
        const auto found = byIssue.find(draw.issue);
        if (found == byIssue.end()) {
            continue;
        }
        const Draw& other = *found->second;
        auto sortedReds = [](std::array<int, 6> reds) {
            std::sort(reds.begin(), reds.end());
            return reds;
        };
        if (other.date != draw.date || other.blue != draw.blue ||
            sortedReds(other.reds) != sortedReds(draw.reds)) {
            return Error{"第 " + draw.issue + " 期：出球顺序是另一期开奖的"};
        }
        draw.drawnOrder = other.reds;
    }
    return success();
}

}  // namespace strikeout
