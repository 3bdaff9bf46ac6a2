#include "core/draws/source_17500.h"

#include <algorithm>

#include "core/draws/source_prizes.h"

namespace strikeout {
namespace {

// Fields 16 and 17 are sales and pool, then the count and amount of each grade in turn (six
// grades in a 29-field line, seven in a 31-field one). A "-" anywhere: not yet published.
std::optional<DrawPrizes> readPrizes(const std::vector<std::string_view>& fields,
                                     std::vector<RefusedPrize>& refused) {
    constexpr std::size_t kMoney = 15;
    if (std::find(fields.begin() + kMoney, fields.end(), "-") != fields.end()) {
        return std::nullopt;
    }
    PrizeReading prizes{std::string(fields[0])};
    prizes.money(0, fields[kMoney]);
    prizes.money(1, fields[kMoney + 1]);
    const int grades = static_cast<int>(fields.size() - kMoney - 2) / 2;
    for (int g = 1; g <= grades; ++g) {
        const auto at = kMoney + 2 * static_cast<std::size_t>(g);
        prizes.money(countField(g), fields[at]);
        prizes.amount(g, fields[at + 1]);
    }
    return prizes.finish(refused);
}

std::optional<SourceDraw> readLine(std::string_view line, std::size_t& fieldCount) {
    auto fields = splitFields(line, " \t\r");
    fieldCount = fields.size();
    if (fields.size() != 29 && fields.size() != 31) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> reds;
    std::array<std::string_view, 6> order;
    for (std::size_t k = 0; k < 6; ++k) {
        reds[k] = fields[2 + k];
        order[k] = fields[9 + k];
    }
    auto draw =
        makeSourceDraw(std::string(fields[0]), std::string(fields[1]), reds, fields[8], &order);
    if (draw) {
        draw->prizes = readPrizes(fields, draw->refusedPrizes);
    }
    return draw;
}

}  // namespace

Result<SourceAnswer> parse17500Text(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    SourceAnswer answer;
    std::size_t start = 0;
    std::size_t lastFields = 0;  // of the last draw line read
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        std::size_t fields = 0;
        auto draw = readLine(line, fields);
        // A last line without its end and with fewer fields than the line before it lost its
        // seventh prize to a cut: it still looks like a whole (29-field) line.
        const bool cutShort = end == text.size() && fields < lastFields;
        if (draw && !cutShort) {
            answer.draws.push_back(std::move(*draw));
            lastFields = fields;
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
