#include "core/draws/source_500.h"

#include <algorithm>

#include "core/common/gbk.h"
#include "core/draws/source_prizes.h"

namespace strikeout {
namespace {

constexpr std::string_view kRowMark = "t_tr1";

std::string withoutComments(std::string_view row) {
    std::string text;
    std::size_t at = 0;
    while (at < row.size()) {
        std::size_t open = row.find("<!--", at);
        if (open == std::string_view::npos) {
            break;
        }
        text.append(row.substr(at, open - at));
        std::size_t close = row.find("-->", open + 4);
        at = close == std::string_view::npos ? row.size() : close + 3;
    }
    if (at < row.size()) {
        text.append(row.substr(at));
    }
    return text;
}

// The text of each cell, tags inside it dropped, spaces and &nbsp; trimmed.
std::vector<std::string> cells(std::string_view row) {
    std::vector<std::string> texts;
    std::size_t at = 0;
    while ((at = row.find("<td", at)) != std::string_view::npos) {
        std::size_t start = row.find('>', at);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = row.find("</td>", start);
        if (end == std::string_view::npos) {
            end = row.size();
        }
        std::string text;
        bool inTag = false;
        for (char c : row.substr(start + 1, end - start - 1)) {
            if (c == '<') {
                inTag = true;
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag) {
                text += c;
            }
        }
        for (std::size_t nbsp; (nbsp = text.find("&nbsp;")) != std::string::npos;) {
            text.erase(nbsp, 6);
        }
        texts.emplace_back(trimAnswer(text));
        at = end;
    }
    return texts;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cells after the spare blue: pool, count and amount of grades 1 and 2, sales, date. The
// table gives no other grade.
constexpr std::size_t kPrizeCells = 16;

std::optional<DrawPrizes> readPrizes(const std::vector<std::string>& texts,
                                     const std::string& issue, std::vector<RefusedPrize>& refused) {
    if (texts.size() != kPrizeCells) {
        return std::nullopt;
    }
    PrizeReading prizes(issue);
    prizes.money(1, texts[9]);
    for (int g = 1; g <= 2; ++g) {
        const auto at = 10 + 2 * static_cast<std::size_t>(g - 1);
        prizes.money(countField(g), texts[at]);
        prizes.amount(g, texts[at + 1]);
    }
    prizes.money(0, texts[14]);
    return prizes.finish(refused);
}

std::optional<SourceDraw> readRow(std::string_view row) {
    auto texts = cells(withoutComments(row));
    if (texts.size() < 9 || texts[0].size() != 5 || !allDigits(texts[0])) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> reds;
    for (std::size_t k = 0; k < 6; ++k) {
        reds[k] = texts[1 + k];
    }
    const std::string issue = "20" + texts[0];
    auto draw = makeSourceDraw(issue, texts.back(), reds, texts[7], nullptr);
    if (draw) {
        draw->prizes = readPrizes(texts, issue, draw->refusedPrizes);
    }
    return draw;
}

}  // namespace

Result<SourceAnswer> parse500Table(std::string_view bytes) {
    std::string text;
    if (isUtf8(bytes)) {
        text.assign(bytes);
    } else if (auto decoded = gb18030ToUtf8(bytes)) {
        text = std::move(*decoded);
    } else {
        return Error{"无法识别的文字编码"};
    }
    SourceAnswer answer;
    std::size_t at = 0;
    std::size_t rowsEnd = 0;  // the end of the last whole row
    while ((at = text.find(kRowMark, at)) != std::string::npos) {
        std::size_t start = text.find('>', at);
        std::size_t end = text.find("</tr>", at);
        if (start == std::string::npos || end == std::string::npos || end < start) {
            break;
        }
        std::string_view row = std::string_view(text).substr(start + 1, end - start - 1);
        if (auto draw = readRow(row)) {
            answer.draws.push_back(std::move(*draw));
        } else {
            ++answer.unreadable;
        }
        at = end;
        rowsEnd = end;
    }
    if (answer.draws.empty() && answer.unreadable == 0) {
        return Error{"没有开奖表格"};
    }
    // The table lists the newest first: a page cut short lost the oldest rows, and those are
    // the ones that join the new draws to the stored history.
    if (text.find("</table>", rowsEnd) == std::string::npos) {
        return Error{std::string(kCutAnswer)};
    }
    return answer;
}

}  // namespace strikeout
