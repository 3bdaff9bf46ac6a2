#pragma once
// The words a failed database step is reported with: a full disk is named as such, an I/O
// failure carries the system's reason.

#include <string>

namespace strikeout {

// code: SQLite's (extended) result code; message: its text; systemError: the errno behind it, or 0.
std::string failureText(int code, const std::string& message, int systemError);

// Whether the failure is the storage's rather than the file's: the disk is full, a read or write
// of the disk failed, or a file beside the database (its journal) could not be made or written.
bool isStorageFailure(int code, int systemError);

}  // namespace strikeout
