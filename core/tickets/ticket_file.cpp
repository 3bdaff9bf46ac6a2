#include "core/tickets/ticket_file.h"

#include <algorithm>
#include <cstdint>

#include "core/common/file_bytes.h"
#include "core/common/game_rules.h"
#include "core/common/gbk.h"
#include "core/tickets/ticket_lines.h"

namespace strikeout {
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
    const std::string plain = plainTicketForms(line);
    const std::size_t mark = plain.find_first_of("+|");
    if (mark != plain.npos && plain.find_first_of("+|", mark + 1) != plain.npos) {
        return Error{"“+”或“|”只能有一个"};
    }
    auto reds = ticketNumberFields(std::string_view(plain).substr(0, mark));
    if (!reds) {
        return Error{reds.error()};
    }
    std::vector<int> blues;
    if (mark != plain.npos) {
        auto after = ticketNumberFields(std::string_view(plain).substr(mark + 1));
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
    std::vector<Ticket> tickets;
    auto read = forEachTicketLine(bytes, [&](const std::string& line) -> Status {
        auto ticket = parseTicketLine(line, game);
        if (!ticket) {
            return Error{ticket.error()};
        }
        tickets.push_back(*ticket);
        return success();
    });
    if (!read) {
        return Error{read.error()};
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
