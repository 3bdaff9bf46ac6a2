#pragma once
// Reads and writes of the formula table gs.

#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

// Every 公式 in table order (by id).
std::vector<std::string> formulaTexts(Database& db);
// Inserts formulas that are not stored yet, in one transaction; returns how many were new.
Result<int> insertNewFormulas(Database& db, const std::vector<std::string>& formulas);

}  // namespace strikeout
