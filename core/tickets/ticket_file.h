#pragma once
// Tickets and ticket files: one ticket a line, in any of the common text forms
//   "01 05 12 18 25 33+07"   "01,05,12,18,25,33|07"   "01 05 12 18 25 33 07"
// (a game of five front and two back numbers: "01 05 12 18 25+03 11" and the like)
// read from UTF-8 or GBK (full-width digits, "，" "＋" "｜", the ideographic space and every
// other full-width form a Chinese input method types read as their plain forms), written in one
// chosen form and encoding with "\r\n" line ends. A bad line is refused with its line number,
// and then no ticket of the file is read. Plain functions; any thread.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

// A game drawing fewer front numbers than the array holds leaves the last places 0; a game of
// one back number leaves blue2 0.
struct Ticket {
    std::array<int, 6> reds{};  // smallest first
    int blue = 0;
    int blue2 = 0;  // the second back number, larger than blue

    bool operator==(const Ticket&) const = default;
    auto operator<=>(const Ticket&) const = default;
};

enum class TicketForm {
    Plus,    // "01 05 12 18 25 33+07"
    Bar,     // "01,05,12,18,25,33|07"
    Blanks,  // "01 05 12 18 25 33 07"
};

enum class TextEncoding { Utf8, Gbk };

// The ticket as a line of the form (no line end).
std::string ticketLine(const Ticket& ticket, TicketForm form);

// A ticket of `game` from one line of any form: its front numbers (双色球: six distinct reds of
// 1..33) in any order and its back numbers (one blue of 1..16), one or two digits each,
// separated by blanks or commas, the back numbers after "+" or "|" or as the last numbers.
// Fails saying what is wrong with the line.
Result<Ticket> parseTicketLine(std::string_view line, const Game& game = kShuangseqiu);

// The tickets of a file's bytes (UTF-8, with or without its byte-order mark, or GBK; lines end
// in "\r\n", "\n" or "\r"; blank lines are passed over). Fails with the first bad line:
// "第 3 行：红球要 6 个（这一行有 5 个）".
Result<std::vector<Ticket>> parseTicketText(std::string_view bytes,
                                            const Game& game = kShuangseqiu);

// The file's bytes for these tickets.
Result<std::string> ticketFileBytes(const std::vector<Ticket>& tickets, TicketForm form,
                                    TextEncoding encoding);

// Writes the file whole or not at all (writeFileBytes); fails with a sentence naming the file.
Status writeTicketFile(const std::string& path, const std::vector<Ticket>& tickets,
                       TicketForm form = TicketForm::Plus,
                       TextEncoding encoding = TextEncoding::Utf8);
// Reads a file (see parseTicketText; readFileBytes: a regular file of at most 400 MB); fails
// with a sentence naming the file, or with the file and its first bad line.
Result<std::vector<Ticket>> readTicketFile(const std::string& path,
                                           const Game& game = kShuangseqiu);

}  // namespace strikeout
