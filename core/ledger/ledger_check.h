#pragma once
// Whether 我的投注 is as it was written: each row's digest matches its content, each row names
// the digest of the row before it, each row's kind is a word of this program's, the head holds
// the number of rows and the newest digest, and the copy of the head kept outside the database
// (ledger_head_copy.h) vouches for that head. What the chain cannot show is said in the README:
// whoever rewrites every digest and the copy as well is not caught without a secret.

#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/ledger/ledger_entry.h"
#include "core/ledger/ledger_head_copy.h"
#include "core/ledger/ledger_store.h"

namespace strikeout {

struct LedgerFindings {
    std::size_t rows = 0;
    std::vector<std::string> problems;  // one sentence each; none when the record is whole
    std::vector<std::string> notes;     // what the check could not vouch for, one sentence each

    bool whole() const { return problems.empty(); }
};

// The rows oldest first, as readLedger gives them, and the head: the chain alone.
LedgerFindings checkLedger(const std::vector<LedgerEntry>& entries, const LedgerHead& head);

// The copy of the head as read from `path` (none when there is no file; an error when it cannot
// be read), against the database's head: adds what does not agree.
void checkHeadCopy(LedgerFindings& findings, const LedgerHead& head, const std::string& path,
                   const Result<std::optional<LedgerHeadCopy>>& copy);

// The rows as read and what the check found in them.
struct CheckedLedger {
    std::vector<LedgerEntry> entries;
    LedgerFindings findings;
};

// Reads the rows and the head in one transaction and the copy of the head after them, and checks
// them. A copy read while another process was writing is read again with the rows, so a play
// recorded meanwhile is never taken for an edit. Where there is no copy yet it is written now
// (with a note that it vouches only from now on). Fails only when the database cannot be read.
Result<CheckedLedger> readCheckedLedger(Database& db);

// "我的投注完好：12 条记录" or the problems, one a line; the notes after either.
std::string ledgerFindingsText(const LedgerFindings& findings);

}  // namespace strikeout
