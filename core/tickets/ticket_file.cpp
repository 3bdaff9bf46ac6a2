#include "core/tickets/ticket_file.h"

#include <algorithm>
#include <cstdint>

#include "core/common/file_bytes.h"
#include "core/common/game_rules.h"
#include "core/common/gbk.h"
#include "core/common/half_width.h"
#include "core/common/utf8_text.h"

namespace strikeout {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Room for every ticket of the game, each red set with each blue (17,721,088 lines of 22 bytes).
constexpr InputFileKind kTicketFile{"注单文件", std::uint64_t{400} << 20};

// The line with full-width forms read as plain ones and tabs as blanks.
std::string plainForms(std::string_view line) {
    std::string plain = halfWidth(line);
    std::replace(plain.begin(), plain.end(), '\t', ' ');
    return plain;
}

std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
}

// The numbers of a run of fields separated by blanks or commas; fails on a field that is not
// one or two digits.
Result<std::vector<int>> numberFields(std::string_view text) {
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

}  // namespace

std::string ticketLine(const Ticket& ticket, TicketForm form) {
    const char between = form == TicketForm::Bar ? ',' : ' ';
    std::string line;
    for (int red : ticket.reds) {
        if (red == 0) {
            break;  // a game of fewer front numbers
        }
        if (!line.empty()) {
            line += between;
        }
        line += twoDigits(red);
    }
    line += form == TicketForm::Plus ? '+' : form == TicketForm::Bar ? '|' : ' ';
    line += twoDigits(ticket.blue);
    if (ticket.blue2 != 0) {
        line += between;
        line += twoDigits(ticket.blue2);
    }
    return line;
}

Result<Ticket> parseTicketLine(std::string_view line, const Game& game) {
    const std::string plain = plainForms(line);
    const std::size_t mark = plain.find_first_of("+|");
    if (mark != plain.npos && plain.find_first_of("+|", mark + 1) != plain.npos) {
        return Error{"“+”或“|”只能有一个"};
    }
    auto reds = numberFields(std::string_view(plain).substr(0, mark));
    if (!reds) {
        return Error{reds.error()};
    }
    std::vector<int> blues;
    if (mark != plain.npos) {
        auto after = numberFields(std::string_view(plain).substr(mark + 1));
        if (!after) {
            return Error{after.error()};
        }
        blues = std::move(*after);
    } else {
        const std::size_t back = std::min(reds->size(), static_cast<std::size_t>(game.bluesDrawn));
        blues.assign(reds->end() - static_cast<std::ptrdiff_t>(back), reds->end());
        reds->resize(reds->size() - back);
    }
    const std::string red(game.words.red);
    const std::string blue(game.words.blue);
    if (reds->size() != static_cast<std::size_t>(game.redsDrawn)) {
        return Error{red + "要 " + std::to_string(game.redsDrawn) + " 个（这一行有 " +
                     std::to_string(reds->size()) + " 个）"};
    }
    if (blues.size() != static_cast<std::size_t>(game.bluesDrawn)) {
        return Error{blue + "要 " + std::to_string(game.bluesDrawn) + " 个（这一行有 " +
                     std::to_string(blues.size()) + " 个）"};
    }
    Ticket ticket;
    const auto redsEnd = ticket.reds.begin() + game.redsDrawn;
    std::copy(reds->begin(), reds->end(), ticket.reds.begin());
    std::sort(ticket.reds.begin(), redsEnd);
    for (auto n = ticket.reds.begin(); n != redsEnd; ++n) {
        if (!game.isRed(*n)) {
            return Error{red + " " + twoDigits(*n) + " 不在 1–" + std::to_string(game.reds) +
                         " 之内"};
        }
    }
    if (const auto twice = std::adjacent_find(ticket.reds.begin(), redsEnd); twice != redsEnd) {
        return Error{red + " " + twoDigits(*twice) + " 出现两次"};
    }
    std::sort(blues.begin(), blues.end());
    for (int n : blues) {
        if (!game.isBlue(n)) {
            return Error{blue + " " + twoDigits(n) + " 不在 1–" + std::to_string(game.blues) +
                         " 之内"};
        }
    }
    if (const auto twice = std::adjacent_find(blues.begin(), blues.end()); twice != blues.end()) {
        return Error{blue + " " + twoDigits(*twice) + " 出现两次"};
    }
    ticket.blue = blues.front();
    ticket.blue2 = blues.size() > 1 ? blues[1] : 0;
    return ticket;
}

Result<std::vector<Ticket>> parseTicketText(std::string_view bytes, const Game& game) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // Line ends are found in the bytes: no byte of a GBK character is "\r" or "\n".
    const bool utf8 = isValidUtf8(bytes);
    std::vector<Ticket> tickets;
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
        if (plainForms(line).find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        auto ticket = parseTicketLine(line, game);
        if (!ticket) {
            return Error{where + "：" + ticket.error() + "：" + quotedInput(line, 40)};
        }
        tickets.push_back(*ticket);
    }
    return tickets;
}

Result<std::string> ticketFileBytes(const std::vector<Ticket>& tickets, TicketForm form,
                                    TextEncoding encoding) {
    std::string text;
    for (const Ticket& ticket : tickets) {
        text += ticketLine(ticket, form);
        text += "\r\n";
    }
    if (encoding == TextEncoding::Gbk) {
        return utf8ToGbk(text);
    }
    return text;
}

Status writeTicketFile(const std::string& path, const std::vector<Ticket>& tickets, TicketForm form,
                       TextEncoding encoding) {
    auto bytes = ticketFileBytes(tickets, form, encoding);
    if (!bytes) {
        return Error{bytes.error()};
    }
    return writeFileBytes(path, *bytes);
}

Result<std::vector<Ticket>> readTicketFile(const std::string& path, const Game& game) {
    auto bytes = readFileBytes(path, kTicketFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto tickets = parseTicketText(*bytes, game);
    if (!tickets) {
        return Error{path + "：" + tickets.error()};
    }
    return tickets;
}

}  // namespace strikeout
