#include "core/ledger/ledger_check.h"

namespace strikeout {

LedgerFindings checkLedger(const std::vector<LedgerEntry>& entries, const LedgerHead& head) {
    LedgerFindings findings;
    findings.rows = entries.size();
    std::string previous;
    for (const LedgerEntry& entry : entries) {
        const std::string id = std::to_string(entry.id);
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

std::string ledgerFindingsText(const LedgerFindings& findings) {
    if (findings.whole()) {
        return "我的投注完好：" + std::to_string(findings.rows) + " 条记录";
    }
    std::string text = "我的投注有改动的痕迹：";
    for (const std::string& problem : findings.problems) {
        text += "\n" + problem;
    }
    return text;
}

}  // namespace strikeout
