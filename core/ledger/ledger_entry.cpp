#include "core/ledger/ledger_entry.h"

#include "core/common/sha256.h"

namespace strikeout {

bool drawStoredBy(const std::string& newestDraw, const std::string& issue) {
    return !newestDraw.empty() && newestDraw.size() == issue.size() && newestDraw >= issue;
}

bool LedgerEntry::late() const {
    return kind == LedgerKind::Play && drawStoredBy(newestDraw, issue);
}

std::string entryDigest(const LedgerEntry& entry) {
    // Every field but the digest itself, each ended by a unit separator, which no field holds.
    std::string content;
    const auto add = [&content](const std::string& field) {
        content += field;
        content += '\x1f';
    };
    add(entry.previous);
    add(std::to_string(entry.id));
    add(entry.unknownKind.empty() ? std::string(ledgerKindWord(entry.kind)) : entry.unknownKind);
    add(entry.issue);
    add(entry.play);
    add(std::to_string(entry.multiple));
    add(entry.addOn ? "1" : "0");
    add(entry.recordedAt);
    add(entry.newestDraw);
    add(std::to_string(entry.withdraws));
    return sha256Hex(content);
}

const char* ledgerKindWord(LedgerKind kind) {
    return kind == LedgerKind::Play ? "play" : "withdrawal";
}

bool ledgerKindOfWord(std::string_view word, LedgerKind& kind) {
    if (word == "play") {
        kind = LedgerKind::Play;
        return true;
    }
    if (word == "withdrawal") {
        kind = LedgerKind::Withdrawal;
        return true;
    }
    return false;
}

}  // namespace strikeout
