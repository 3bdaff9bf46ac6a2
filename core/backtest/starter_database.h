#pragma once
// A new database from the bundled files: the draw history (CSV) and the starter formulas (one a
// line, with its kind's name after it for a tail kill or a pick: "蓝*2+3 杀尾"; lines starting
// with "#" are notes), each formula verified by its kind over the history so the library starts
// with real statistics, and what the draws paid (the prize history) when it is given.
// Used by `strikeout-cli init` and by the desktop program's first start.

#include <cstddef>
#include <string>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

struct StarterFiles {
    std::string history;     // ssq_history.csv
    std::string formulas;    // starter_formulas.txt
    std::string drawnOrder;  // ssq_history_drawn_order.csv: 出1..出6 of the draws; empty: none
    // ssq_prizes.csv: what the draws paid, stored for the draws of the history; empty: none.
    std::string prizes;
    // The game of the history and of the new database. The sales and pools the history gives
    // are stored for draws the prize file leaves out, and where its row leaves them unknown.
    const Game* game = &kShuangseqiu;
    // dlt_history_newer.csv: draws after every draw of `history`, in its columns; empty: none.
    std::string newerHistory = {};
};

struct StarterCounts {
    std::size_t draws = 0;
    std::size_t formulas = 0;
    std::size_t prizes = 0;  // draws stored with their prizes
};

// Builds the database beside `path` (making its folder when needed), leaves it closed in a single
// file and renames it over `path` only when whole: on any failure the old file is as it was and
// nothing is left behind. An existing file at `path` is replaced only when `replace` is set, and
// only when it is a database file (see checkReplaceable). Blocking: seconds on the full history.
// Whether `path` may be replaced by a new database: nothing is there, or a regular file that is
// empty or an SQLite database. Never a folder, a link or another file.
Status checkReplaceable(const std::string& path);

Result<StarterCounts> createStarterDatabase(const std::string& path, const StarterFiles& files,
                                            bool replace = false);

}  // namespace strikeout
