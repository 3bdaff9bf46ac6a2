#pragma once
// 我的投注 judged: each play against its draw at the draw's real amounts, and the totals since an
// issue beside what as many random tickets win at the same draws (the mean and the band). A
// withdrawn play, a play whose draw is not stored yet and a late play count in no total; a play
// is late when it was recorded once its draw was stored, or after the draw's sales closed
// (20:00 Beijing time, 12:00 UTC, on the draw's date).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/ledger/ledger_check.h"
#include "core/ledger/ledger_entry.h"
#include "core/prizes/chance_band.h"

namespace strikeout {

enum class PlayState { Judged, Pending, Late, Withdrawn };

struct PlayResult {
    LedgerEntry entry;
    PlayState state = PlayState::Pending;
    std::int64_t tickets = 0;  // single tickets, times the multiple
    std::int64_t cost = 0;     // 元
    std::int64_t won = 0;      // 元, the known amounts (judged and late plays)
    std::int64_t unknownAmounts = 0;
    std::array<std::int64_t, kMostPrizeGrades + 1> wins{};  // times the multiple
};

// The totals up to and including one draw, for a chart over time.
struct LedgerPoint {
    std::string issue;
    std::int64_t spent = 0;
    std::int64_t won = 0;
    double expected = 0;   // what the plays win on average against random draws
    std::int64_t low = 0;  // their band up to this draw (playsBand)
    std::int64_t high = 0;
};

struct LedgerReport {
    std::string since;              // "" for every play
    std::vector<PlayResult> plays;  // oldest first
    int counted = 0;                // plays in the totals
    std::int64_t tickets = 0;
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::int64_t unknownAmounts = 0;
    int latePlays = 0;
    int pendingPlays = 0;
    int withdrawnPlays = 0;
    ChanceBand chance;  // the plays against random draws (playsBand), against `won`
    // The totals draw by draw (at most kLedgerPoints, evenly spread, the last draw always among
    // them), oldest first; empty unless asked for.
    std::vector<LedgerPoint> timeline;
    // The check of the rows the report was made from (readCheckedLedger): totals of a record that
    // does not hold are no evidence.
    LedgerFindings findings;

    std::int64_t net() const { return won - spent; }
};

inline constexpr int kLedgerPoints = 40;

// Every play for the draw `since` and later ("" for all), judged; with `timeline`, the totals
// over time too. The rows are checked as they are read; a row of an unknown kind counts nowhere.
Result<LedgerReport> ledgerReport(Database& db, const std::string& since = "",
                                  bool timeline = false);

// The report as it stands once the play `id` is withdrawn: the play shown withdrawn and counted
// so (a play is withdrawn only before its draw, so no money total moves); false when the report
// holds no such play waiting for its draw.
bool markWithdrawn(LedgerReport& report, std::int64_t id);

// One play's outcome in words: "五等奖 10 元", "未中奖", "一等奖 奖金未公布", "未开奖",
// "开奖后录入，不计入", "已撤回".
std::string playOutcomeText(const Game& game, const PlayResult& play);

// The totals: "自 2026090 期起 12 注：花费 24 元，中奖 10 元，净 -14 元（返还 41.67%）；随机买同样
// 多注平均中奖 12.30 元", the band's line, and the plays left out.
std::string ledgerTotalsText(const LedgerReport& report, bool grouped = false);

// A draw the totals may start at, as the page offers it: "2026096（2026-08-20 开奖）", or
// "2026097（未开奖）" for a draw not stored yet (`drawDate` empty).
std::string ledgerSinceText(const std::string& issue, const std::string& drawDate);

// For the update's result: the plays of the draw just stored, "2026097 期：12 注中 2 注五等奖，共
// 20 元" ("…：3 注未中奖"); none when no counted play is for that draw.
std::optional<std::string> ledgerDrawLine(const Game& game, const LedgerReport& report,
                                          const std::string& issue);

// After an update: a ledgerDrawLine for each draw stored after `newestBefore` (the newest issue
// before the update, "" for none) that has counted plays, oldest first.
Result<std::vector<std::string>> ledgerLinesAfterUpdate(Database& db,
                                                        const std::string& newestBefore);

}  // namespace strikeout
