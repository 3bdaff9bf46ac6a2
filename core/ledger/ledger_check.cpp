#include "core/ledger/ledger_check.h"

namespace strikeout {
namespace {

// How often the rows are read again when the copy of the head does not vouch for them and the
// database moved on meanwhile (another process writing): each time, a write committed.
constexpr int kReadAgain = 50;

std::string rowsText(std::int64_t rows) {
    return std::to_string(rows) + " 条";
}

}  // namespace

LedgerFindings checkLedger(const std::vector<LedgerEntry>& entries, const LedgerHead& head) {
    LedgerFindings findings;
    findings.rows = entries.size();
    std::string previous;
    for (const LedgerEntry& entry : entries) {
        const std::string id = std::to_string(entry.id);
        if (!entry.unknownKind.empty()) {
            findings.problems.push_back("编号 " + id + " 的记录种类“" + entry.unknownKind +
                                        "”不是本程序写下的：被改动过");
        }
        if (entryDigest(entry) != entry.digest) {
            findings.problems.push_back("编号 " + id + " 的记录与记下时不同：被改动过");
        }
        if (entry.previous != previous) {
            findings.problems.push_back("编号 " + id +
                                        " 之前的记录与记下时不同：有记录被删除、改动或插入");
        }
        previous = entry.digest;
    }
    if (head.rows != static_cast<std::int64_t>(entries.size()) || head.digest != previous) {
        findings.problems.push_back("记下的最后一条记录是第 " + std::to_string(head.rows) +
                                    " 条，现在有 " + std::to_string(entries.size()) +
                                    " 条：最后的记录被删除、改动或添加过");
    }
    return findings;
}

void checkHeadCopy(LedgerFindings& findings, const LedgerHead& head, const std::string& path,
                   const Result<std::optional<LedgerHeadCopy>>& copy) {
    if (!copy) {
        findings.problems.push_back("数据库外的记录头副本无法核对：" + copy.error());
        return;
    }
    if (!*copy || (*copy)->vouchesFor(head)) {
        return;
    }
    // The copy's newest head: what the program last wrote.
    const LedgerHead& known = (*copy)->next ? *(*copy)->next : (*copy)->head;
    const std::string where = "数据库外的记录头副本（" + path + "）";
    if (known.rows > head.rows) {
        findings.problems.push_back(where + "记着 " + rowsText(known.rows) + "记录，数据库里只有 " +
                                    rowsText(head.rows) + "：记录被删除过，或数据库换成了旧的副本");
    } else if (known.rows < head.rows) {
        findings.problems.push_back(where + "只记着 " + rowsText(known.rows) + "记录，数据库里有 " +
                                    rowsText(head.rows) + "：有记录不是本程序添加的");
    } else {
        findings.problems.push_back(where + "与数据库里的 " + rowsText(head.rows) +
                                    "记录不符：记录被改动过，整条链被重新算过");
    }
}

Result<CheckedLedger> readCheckedLedger(Database& db) {
    const std::string path = db.path().empty() ? std::string() : ledgerHeadCopyPath(db.path());
    LedgerSnapshot snapshot;
    Result<std::optional<LedgerHeadCopy>> copy = std::optional<LedgerHeadCopy>();
    for (int attempt = 0;; ++attempt) {
        auto read = readLedgerSnapshot(db);
        if (!read) {
            return Error{read.error()};
        }
        snapshot = std::move(*read);
        if (path.empty()) {
            break;
        }
        // Read after the rows: a copy that does not vouch for them while the head they were read
        // with is still the head is not a write in progress.
        copy = readLedgerHeadCopy(path);
        if (!copy || !*copy || (*copy)->vouchesFor(snapshot.head) || attempt == kReadAgain) {
            break;
        }
        auto now = readLedgerHead(db);
        if (!now) {
            return Error{now.error()};
        }
        if (*now == snapshot.head) {
            break;
        }
    }
    CheckedLedger checked;
    checked.findings = checkLedger(snapshot.entries, snapshot.head);
    if (!path.empty()) {
        checkHeadCopy(checked.findings, snapshot.head, path, copy);
        // A copy naming two heads is most often a write under way, which settles it itself (and
        // the next write settles one an ended process left): a read does not queue for the write
        // lock for it. One missing is written now.
        if (copy && !*copy) {
            // Under the write lock, which a read-only connection cannot take: a connection that
            // may write, opened for this alone.
            Result<HeadCopyKept> kept = settleLedgerHeadCopy(db);
            if (!kept) {
                Database writer;
                if (auto opened = writer.open(db.path()); opened) {
                    kept = settleLedgerHeadCopy(writer);
                } else {
                    kept = Error{opened.error()};
                }
            }
            if (kept && db.inTransaction()) {
                kept = Error{"这个连接正在写入"};  // a transaction of the caller's: left alone
            }
            if (snapshot.head.rows > 0) {
                checked.findings.notes.push_back(kept
                                                     ? "数据库外还没有记录头的副本，现已写下（" +
                                                           path + "）：它只能为此后的记录作证"
                                                     : "数据库外没有记录头的副本，也无法写下（" +
                                                           kept.error() + "）：只凭数据库自身检查");
            }
        }
    }
    checked.entries = std::move(snapshot.entries);
    return checked;
}

std::string ledgerFindingsText(const LedgerFindings& findings) {
    std::string text = findings.whole()
                           ? "我的投注完好：" + std::to_string(findings.rows) + " 条记录"
                           : "我的投注有改动的痕迹：";
    for (const std::string& problem : findings.problems) {
        text += "\n" + problem;
    }
    for (const std::string& note : findings.notes) {
        text += "\n" + note;
    }
    return text;
}

}  // namespace strikeout
