#pragma once
// Where each stored draw came from: the columns 来源 (the source's short name: "17500", "zhcw",
// "cwl", "500", "pages", "bundled" for the history shipped with the program, "file:<format>" for
// an imported file, "manual" for a draw typed by hand) and 读取时间 (when it was read or typed,
// UTC, "YYYY-MM-DD HH:MM:SS"). Draws stored before the columns existed have neither.
//
// Also the filling of a missing drawn order (出1…出6, the reds in the order they came out) from a
// source that gives it; hasDrawnOrderColumns() guards a file whose table lacks those columns.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

inline constexpr std::string_view kBundledSource = "bundled";
inline constexpr std::string_view kManualSource = "manual";  // typed on the draw-record page

struct DrawProvenance {
    std::string source;
    std::string readAt;
};

// The present moment as 读取时间 writes it.
std::string readTimeNow();

// Sets the source of the stored draw of `issue`.
Status setDrawSource(Database& db, const std::string& issue, std::string_view source,
                     const std::string& readAt);
// Sets the source of every stored draw that has none.
Status setMissingSources(Database& db, std::string_view source, const std::string& readAt);
// The source of every stored draw that has one, by issue.
std::map<std::string, DrawProvenance> readDrawSources(Database& db);

bool hasDrawnOrderColumns(Database& db);
// The stored issues whose drawn order is not known (none when the columns do not exist).
std::set<std::string> issuesWithoutDrawnOrder(Database& db);
// Writes the drawn order of the stored draw of `issue` when it has none yet.
Status fillDrawnOrder(Database& db, const std::string& issue,
                      const std::array<int, kMostRedsDrawn>& order);

}  // namespace strikeout
