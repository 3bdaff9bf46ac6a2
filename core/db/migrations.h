#pragma once
// Schema versions. A database file records its version in PRAGMA user_version; version 0 is the
// two base tables. Each later version is one step in the table of migrations.cpp, applied in order
// inside one transaction when an older file is opened for writing. A new file is created at the
// newest version.
//
// To change the schema: append one step (its version is the previous one plus one) and never edit
// a step that has shipped.

#include <string>

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

// The version this program writes.
int latestSchemaVersion();
// The file's PRAGMA user_version, or an error.
Result<int> schemaVersion(Database& db);
// Why a file of version `current` cannot be read as it is: newer than this program, or older and
// not yet brought up to date (a read-only open runs no step).
std::string schemaVersionMismatch(int current);
// Brings the file up to latestSchemaVersion(); nothing happens when it is there already. Fails,
// leaving the file as it was, when a step fails or the file is newer than this program.
Status migrate(Database& db);

}  // namespace strikeout
