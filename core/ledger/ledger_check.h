#pragma once
// Whether 我的投注 is as it was written: each row's digest matches its content, each row names
// the digest of the row before it, and the head holds the number of rows and the newest digest.

#include <string>
#include <vector>

#include "core/ledger/ledger_entry.h"
#include "core/ledger/ledger_store.h"

namespace strikeout {

struct LedgerFindings {
    std::size_t rows = 0;
    std::vector<std::string> problems;  // one sentence each; none when the record is whole

    bool whole() const { return problems.empty(); }
};

// The rows oldest first, as readLedger gives them, and the head.
LedgerFindings checkLedger(const std::vector<LedgerEntry>& entries, const LedgerHead& head);

// "我的投注完好：12 条记录" or the problems, one a line.
std::string ledgerFindingsText(const LedgerFindings& findings);

}  // namespace strikeout
