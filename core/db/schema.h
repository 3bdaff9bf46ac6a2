#pragma once
// The two tables of the database file: openorder (draws) and gs (formulas and statistics).

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

Status createSchema(Database& db);
// Fails when either table is missing.
Status checkSchema(Database& db);

}  // namespace strikeout
