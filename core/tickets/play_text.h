#pragma once
// Plays as text, one play a line, in the ticket files, the 投注 page and the command line:
//   单式  every form a ticket line takes (ticket_file.h): "01 05 12 18 25 33+07"
//   复式  the same line with more numbers on a side: "01 05 12 18 25 31 33+07 11"
//   胆拖  the bankers before "#" or in brackets: "01 05#12 18 25 31 33+07",
//         "(01 05)12 18 25 31 33+07"; 大乐透 may bank one back number the same way:
//         "01 05#12 18 25 31+03#07 11"
// A 复式 or 胆拖 line needs "+" or "|" between its sides. A side with bankers holds 1 to one
// fewer than a ticket's numbers of them (双色球 reds 1–5, 大乐透 fronts 1–4 and backs 1) and,
// bankers and drags together, more numbers than a ticket (a 胆拖 of one ticket is a 单式); 双色球
// banks no blue. A side of a play holds at most the game's mostPlayReds front numbers (20): a
// larger play is no ticket a seller takes. A line that is neither a 复式 nor a 胆拖 is read as one
// ticket, refused as one.
// Plain functions; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/tickets/play.h"

namespace strikeout {

// The play of one line; fails saying what is wrong ("红球 05 既是胆码又是拖码").
Result<Play> parsePlayLine(std::string_view line, const Game& game = kShuangseqiu);

// The refusal of a number given both as a banker and as a drag (or in the pool beside the
// bankers) on the side named `side` ("红球"): "红球 05 既是胆码又是拖码".
std::string bankerAlsoDragText(std::string_view side, int number);

// The play as a line: a 单式 as ticketLine writes it ("01 05 12 18 25 33+07"), the others with
// blanks, "#" after the bankers and "+" between the sides.
std::string playLine(const Play& play);

// What a ticket file may hold, with the game's own examples of each form:
// "每行一注，如 …；复式多写号码，如 …；胆拖的胆码写在“#”前或括号里，如 …".
std::string playFormsHint(const Game& game);

// The plays of a file's bytes (see forEachTicketLine); fails with the first bad line: "第 3 行：
// 红球要 6 个（这一行有 5 个）：01 05 12 18 25+07".
Result<std::vector<Play>> parsePlayText(std::string_view bytes, const Game& game = kShuangseqiu);

// Writes the plays, one line each (playLine) in UTF-8 with "\r\n" line ends, whole or not at
// all (writeFileBytes): a file of 单式 alone as writeTicketFile writes it. Fails with a sentence
// naming the file.
Status writePlayFile(const std::string& path, const std::vector<Play>& plays);

// Reads a file (readFileBytes: a regular file of at most 400 MB); fails with a sentence naming
// the file, or with the file and its first bad line.
Result<std::vector<Play>> readPlayFile(const std::string& path, const Game& game = kShuangseqiu);

}  // namespace strikeout
