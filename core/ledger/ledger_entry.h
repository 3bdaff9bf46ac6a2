#pragma once
// One row of 我的投注: a play the player recorded for a draw, or the withdrawal of such a play.
// Rows are only ever added. Each carries a digest of its content chained to the row before it,
// so that a row changed, removed or slipped in afterwards shows (see checkLedger).

#include <cstdint>
#include <string>
#include <string_view>

namespace strikeout {

enum class LedgerKind { Play, Withdrawal };

struct LedgerEntry {
    std::int64_t id = 0;
    LedgerKind kind = LedgerKind::Play;
    std::string issue;       // the draw the play is for (a withdrawal: the withdrawn play's)
    std::string play;        // the play as one line ("01 05 12 18 25 33+07"); "" for a withdrawal
    int multiple = 1;        // 倍数, 1..99
    bool addOn = false;      // bought with 追加
    std::string recordedAt;  // UTC, "2026-12-14T08:15:00Z"
    std::string newestDraw;  // the newest stored draw's issue when recorded; "" when none was
    std::int64_t withdraws = 0;  // a withdrawal: the id of the play it withdraws
    std::string previous;        // the digest of the row before ("" for the first row)
    std::string digest;          // entryDigest of this row
    // The kind as stored when it is no word of this program's ("" otherwise): such a row was
    // not written by it, and the check says so.
    std::string unknownKind;

    // A play recorded when its draw was already stored: kept, shown, and left out of every total.
    bool late() const;
};

// Whether the draw of `issue` is stored when `newestDraw` is the newest stored issue ("" for
// none). Issues of one game have one width, so their text order is their order.
bool drawStoredBy(const std::string& newestDraw, const std::string& issue);

// The SHA-256 of the row's content and the digest of the row before it, as hex digits; the kind
// as it was read (an unknown word too).
std::string entryDigest(const LedgerEntry& entry);

// The words of a kind as stored ("play", "withdrawal") and back; false for any other word.
const char* ledgerKindWord(LedgerKind kind);
bool ledgerKindOfWord(std::string_view word, LedgerKind& kind);

}  // namespace strikeout
