#pragma once
// The copy of 我的投注's head kept outside the database, in a small file beside it
// (`<database>.ledger-head`). Rows removed from the end of the chain together with an edit of
// ledger_head, or a chain rebuilt after an edit, agree with themselves; they no longer agree with
// a head kept where an edit of the database file does not reach.
//
// Beside the file rather than in the user's settings, so that it follows the database when the
// folder is copied (a portable copy) and each database file has its own.
//
// The copy is written whole (a new file beside it, flushed, renamed over it) and only while the
// writer holds the database's write lock, so two processes never write it at once. A write puts
// down the head before and the head after (`next`) before it commits, and the head after alone
// once it has: a crash between the commit and the second write leaves a copy that vouches for
// either head, never one that would cry tamper. Plain functions; any thread.

#include <optional>
#include <string>

#include "core/common/result.h"
#include "core/ledger/ledger_store.h"

namespace strikeout {

struct LedgerHeadCopy {
    LedgerHead head;
    std::optional<LedgerHead> next;  // the head a write in progress leads to

    // Whether the database's head is one this copy vouches for.
    bool vouchesFor(const LedgerHead& stored) const;
};

bool operator==(const LedgerHead& a, const LedgerHead& b);

// The copy's file for the database file at `databasePath`.
std::string ledgerHeadCopyPath(const std::string& databasePath);

// The copy; none when the file does not exist. Fails on a file that cannot be read or that no
// write of this program made ("…不是本程序写下的").
Result<std::optional<LedgerHeadCopy>> readLedgerHeadCopy(const std::string& path);

// Replaces the copy whole, or fails leaving the old one as it was.
Status writeLedgerHeadCopy(const std::string& path, const LedgerHeadCopy& copy);

// Removes the copy of the database file at `databasePath`, for a new file that takes its name:
// its ledger starts empty, and the next read of it writes a fresh copy.
Status forgetLedgerHeadCopy(const std::string& databasePath);

}  // namespace strikeout
