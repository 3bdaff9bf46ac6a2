#pragma once
// The plays 我的投注 records, read from what the player typed or from a ticket file and kept as
// one line each in the form the ticket files are written in.

#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

// The play of one line, as it is kept ("01 05 12 18 25 33+07"); fails saying what is wrong.
Result<std::string> readPlay(std::string_view line, const Game& game);

// The plays of a ticket file, one a line; fails naming the file and its first bad line, or a
// file without a play.
Result<std::vector<std::string>> readPlayFile(const std::string& path, const Game& game);

}  // namespace strikeout
