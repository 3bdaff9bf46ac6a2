/*
 * Turns a failed SQLite step and its errno into report text, and decides whether it was a storage
 * failure.
 */
#include "core/db/failure_text.h"

#include <cerrno>
#include <cstring>

#include <sqlite3.h>

#include "core/common/file_failure.h"

namespace strikeout {

std::string failureText(int code, const std::string& message, int systemError) {
    // Masking with 0xff keeps the primary code, so SQLITE_IOERR_WRITE compares equal to
    // SQLITE_IOERR.
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL || systemError == ENOSPC) {
        return "磁盘已满";
    }
    const bool fromTheSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                               primary == SQLITE_READONLY || primary == SQLITE_PERM;
    // The errno's reason is added only for codes that come from the file system, and only when an
    // errno is set.
    if (fromTheSystem && systemError != 0) {
        return message + "（" + systemReason(systemError) + "）";
    }
    return message;
}

bool isStorageFailure(int code, int systemError) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_READONLY || systemError == ENOSPC || systemError == EDQUOT ||
           systemError == EIO;
}

}  // namespace strikeout
