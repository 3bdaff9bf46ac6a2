#pragma once
// The pieces every reader of ticket lines shares: the lines of a file's bytes (UTF-8 with or
// without its byte-order mark, or GBK; "\r\n", "\n" or "\r"), a line's plain forms, and its
// numbers. Plain functions; any thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/file_bytes.h"
#include "core/common/result.h"

namespace strikeout {

// Room for every ticket of the game, each red set with each blue (17,721,088 lines of 22 bytes).
inline constexpr InputFileKind kTicketFile{"注单文件", std::uint64_t{400} << 20};

// The line with full-width forms read as plain ones and tabs as blanks.
std::string plainTicketForms(std::string_view line);

// The numbers of a run of fields separated by blanks or commas; fails on a field that is not
// one or two digits ("不是号码：1a").
Result<std::vector<int>> ticketNumberFields(std::string_view text);

// "07" for 7: a number as a ticket line writes it.
std::string twoDigits(int n);

// Calls `read` with each line that is not blank, in UTF-8, with its line number. The first
// failure ends the reading: "第 3 行：WHY：LINE" (the line quoted by quotedInput), or "第 3 行不是
// UTF-8 或 GBK 文字".
Status forEachTicketLine(std::string_view bytes,
                         const std::function<Status(const std::string& line)>& read);

}  // namespace strikeout
