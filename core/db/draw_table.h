#pragma once
// Reads and writes of the draw table openorder. Draws are always listed newest first
// (by 期号 in descending text order).

#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout {

// A read that fails is an error with SQLite's reason, never an empty table.

// The issue list: the latest `count` issues, newest first.
Result<std::vector<std::string>> latestIssues(Database& db, int count = 10);
// The greatest 期号 in text order; nullopt for an empty table.
Result<std::optional<std::string>> greatestIssue(Database& db);
// The issue proposed for a new draw: the whole number the greatest issue begins with, plus 1
// (1 when there is none).
std::string proposedNextIssue(const std::optional<std::string>& greatestIssue);
// The latest `limit` draws (all when nullopt), newest first.
Result<std::vector<Draw>> readDraws(Database& db, std::optional<int> limit);
// The stored draw of `issue`; nullopt when there is none.
Result<std::optional<Draw>> readDraw(Database& db, const std::string& issue);
// Whether a draw of `issue` is stored; an error when the look-up fails.
Result<bool> hasDraw(Database& db, const std::string& issue);
// Stores one new draw; fails when its issue is stored already or the database rejects it.
Status insertDraw(Database& db, const Draw& draw);
// Replaces date and numbers of the stored draw of draw.issue; fails when there is none.
Status updateDraw(Database& db, const Draw& draw);
// Inserts draws in one transaction; fails (storing nothing) on the first rejected row.
Status insertDraws(Database& db, const std::vector<Draw>& draws);
// Deletes the draw of `issue`; no such draw is not a failure.
Status removeDraw(Database& db, const std::string& issue);
// How many draws are stored; 0 when the count fails.
long long drawCount(Database& db);

}  // namespace strikeout
