#pragma once
// 我的投注 in the database: plays recorded and withdrawn, each a row added in a transaction of
// its own (or of the caller's), never changed or removed afterwards. Any thread that holds the
// Database.

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/ledger/ledger_entry.h"

namespace strikeout {

// The most a play may be multiplied (倍数).
inline constexpr int kMostMultiple = 99;

struct PlayToRecord {
    std::string play;  // one play as a line of the game's ticket forms, already read and checked
    int multiple = 1;
    bool addOn = false;
};

// Records the plays for the draw `issue` at `now` (UTC, "2026-12-14T08:15:00Z"), all or none,
// each with the newest stored draw's issue; a play for a draw already stored is recorded and
// marked late. Fails on an issue that is not the game's or is neither stored nor to come
// (playIssueFault), a multiple out of 1..99, 追加 in a game without it, or an empty play. The new
// rows, in order.
Result<std::vector<LedgerEntry>> recordPlays(Database& db, const std::string& issue,
                                             const std::vector<PlayToRecord>& plays,
                                             const std::string& now);

// Withdraws the play `id` at `now`: a row of its own naming it. Only a play (not a withdrawal)
// not yet withdrawn, whose draw is not stored yet, can be withdrawn; fails saying why.
Result<LedgerEntry> withdrawPlay(Database& db, std::int64_t id, const std::string& now);

// Every row, oldest first.
Result<std::vector<LedgerEntry>> readLedger(Database& db);

// The number of rows and the newest digest as the last write left them.
struct LedgerHead {
    std::int64_t rows = 0;
    std::string digest;
};
Result<LedgerHead> readLedgerHead(Database& db);

// Every row and the head, read in one transaction: as one committed state left them, whatever
// another process records meanwhile.
struct LedgerSnapshot {
    std::vector<LedgerEntry> entries;  // oldest first
    LedgerHead head;
};
Result<LedgerSnapshot> readLedgerSnapshot(Database& db);

// What settleLedgerHeadCopy did to the copy of the head kept outside the database
// (ledger_head_copy.h).
enum class HeadCopyKept {
    AsItWas,  // nothing to do, or a copy that vouches for another head, kept as evidence
    Settled,  // a write's two heads brought down to the one it left
    Begun,    // there was none: written now, from the head as it stands
};

// Brings the copy of the head in step with the database under its write lock: writes it when
// there is none, and leaves the one head the last write left when the copy still names two.
// Needs a connection that may write; does nothing inside a transaction of the caller's.
Result<HeadCopyKept> settleLedgerHeadCopy(Database& db);

// How many plays and withdrawals the file at `path` holds; 0 when it cannot be opened as a
// database of this program or holds no ledger. An older file is brought up to date on the way.
std::int64_t ledgerRowsInFile(const std::string& path);

// The time now in UTC, as recordPlays takes it.
std::string utcNow();

}  // namespace strikeout
