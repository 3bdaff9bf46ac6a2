/*
 * Builds the ledger report from the checked ledger rows, every stored draw and the prizes read for
 * them. Each play row is sorted into withdrawn, pending, late or judged. Late and judged plays
 * whose draw is stored are judged with judgePlay, and every count is multiplied by the row's
 * multiple. Only judged plays reach the totals and the comparison with random tickets; late ones
 * are judged only so they can be shown. The text functions read a finished report, and
 * markWithdrawn edits one in place.
 */
#include "core/ledger/ledger_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "core/common/number_text.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/ledger/ledger_play.h"
#include "core/ledger/ledger_store.h"
#include "core/prizes/draw_payouts.h"
#include "core/prizes/play_chance.h"
#include "core/prizes/prize_rules.h"

namespace strikeout {
namespace {

// Sales of a draw close at 20:00 Beijing time (UTC+8) on its date.
bool recordedAfterSalesClosed(const LedgerEntry& entry, const std::string& drawDate) {
    // The two are compared as ISO texts: 12:00 UTC on the draw date is 20:00 Beijing time. For a
    // draw dated 2026-08-20, a play recorded at 2026-08-20T12:00:00Z or later is late. This holds
    // while recordedAt has utcNow's form. A draw with an empty date never makes a play late here.
    return !drawDate.empty() && entry.recordedAt >= drawDate + "T12:00:00Z";
}

std::string yuan(std::int64_t amount, bool grouped) {
    return grouped ? groupedInteger(amount) : std::to_string(amount);
}

std::string fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The totals at up to kLedgerPoints of the judged draws, each with the band of the plays bought
// up to it (playsBands); the last band, none without a point.
std::optional<ChanceBand> addTimeline(LedgerReport& report, const DrawPayouts& payouts,
                                      const std::vector<PlayAtDraw>& bought, bool addOn) {
    // The map orders draws by issue text, which is draw order for issues of equal length. Money is
    // summed per draw over judged plays only.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> byDraw;  // spent, won
    for (const PlayResult& play : report.plays) {
        if (play.state == PlayState::Judged) {
            auto& [spent, won] = byDraw[play.entry.issue];
            spent += play.cost;
            won += play.won;
        }
    }
    const std::size_t draws = byDraw.size();
    // With fewer draws than kLedgerPoints, every draw gets a point.
    const std::size_t points = std::min<std::size_t>(draws, kLedgerPoints);
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::size_t index = 0;
    std::size_t nextPoint = 0;
    std::vector<std::int64_t> wonAt;
    for (const auto& [issue, money] : byDraw) {
        spent += money.first;
        won += money.second;
        // Point k of `points` falls at draw ceil((k + 1) * draws / points) - 1.
        const std::size_t at = ((nextPoint + 1) * draws + points - 1) / points - 1;
        // Every draw adds to the running sums, but only the draw at the next point writes a point.
        // Its expected, low and high values are filled from the bands below.
        if (index++ != at) {
            continue;
        }
        ++nextPoint;
        report.timeline.push_back({issue, spent, won, 0, 0, 0});
        wonAt.push_back(won);
    }
    std::vector<std::string> upTo;
    for (const LedgerPoint& point : report.timeline) {
        upTo.push_back(point.issue);
    }
    // Each point passes its issue and its running won total. The loop below fills as many points
    // as bands come back.
    const std::vector<ChanceBand> bands = playsBands(payouts, bought, addOn, upTo, wonAt);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        LedgerPoint& point = report.timeline[i];
        point.expected = bands[i].mean;
        point.low = bands[i].low;
        point.high = bands[i].high;
    }
    return bands.empty() ? std::nullopt : std::optional(bands.back());
}

}  // namespace

Result<LedgerReport> ledgerReport(Database& db, const std::string& since, bool timeline) {
    const Game& game = db.game();
    auto checked = readCheckedLedger(db);
    if (!checked) {
        return Error{checked.error()};
    }
    const std::vector<LedgerEntry>* entries = &checked->entries;
    auto draws = readDraws(db, std::nullopt);
    if (!draws) {
        return Error{draws.error()};
    }
    auto prizes = readAllPrizes(db);
    if (!prizes) {
        return Error{prizes.error()};
    }
    // The pointers point into *draws, which lives until the function returns, so they stay valid
    // while the plays are judged.
    std::map<std::string, const Draw*> drawOf;
    for (const Draw& draw : *draws) {
        drawOf[draw.issue] = &draw;
    }
    const DrawPayouts payouts(game, *prizes, *draws);

    LedgerReport report;
    report.since = since;
    report.findings = std::move(checked->findings);
    // Withdrawals are gathered from every row before the `since` filter applies, so a play is
    // found withdrawn wherever its withdrawal row sits.
    std::vector<std::int64_t> withdrawn;
    for (const LedgerEntry& entry : *entries) {
        if (entry.kind == LedgerKind::Withdrawal) {
            withdrawn.push_back(entry.withdraws);
        }
    }
    // The plays counted, each at its draw: random plays of the same forms are their chance.
    std::vector<PlayAtDraw> bought;
    for (const LedgerEntry& entry : *entries) {
        // Rows of an unknown kind were read as plays only so the check could see them. They, and
        // plays before `since` (compared as text), get no PlayResult.
        if (entry.kind != LedgerKind::Play || !entry.unknownKind.empty() || entry.issue < since) {
            continue;
        }
        PlayResult& play = report.plays.emplace_back();
        play.entry = entry;
        const auto found = drawOf.find(entry.issue);
        const Draw* draw = found != drawOf.end() ? found->second : nullptr;
        // The withdrawn test comes first, so a withdrawn play is never pending, late or judged,
        // even once its draw is stored.
        if (std::find(withdrawn.begin(), withdrawn.end(), entry.id) != withdrawn.end()) {
            play.state = PlayState::Withdrawn;
            ++report.withdrawnPlays;
            continue;
        }
        // A play is late if entry.late() says so, or if it was recorded after its stored draw's
        // sales closed.
        const bool late =
            entry.late() || (draw != nullptr && recordedAfterSalesClosed(entry, draw->date));
        if (draw == nullptr && !late) {
            play.state = PlayState::Pending;
            ++report.pendingPlays;
            continue;
        }
        play.state = late ? PlayState::Late : PlayState::Judged;
        if (late) {
            ++report.latePlays;
        }
        // A late play whose draw is not stored stays Late with zero counts: it adds to latePlays
        // and nothing else.
        if (draw == nullptr) {
            continue;
        }
        // One play that no longer parses fails the whole report, and the error names the play's
        // id.
        auto judged = judgePlay(game, entry.play, *draw, payouts.of(draw->issue), entry.addOn);
        if (!judged) {
            return Error{"编号 " + std::to_string(entry.id) + " 的一注：" + judged.error()};
        }
        // judgePlay judges one copy of the play. For example, a 复式 of 7 tickets at multiple 3 with
        // 追加 gives 21 tickets costing 21 × (ticketPrice + addOnPrice).
        const std::int64_t times = entry.multiple;
        play.tickets = judged->tickets * times;
        play.cost = play.tickets * (game.ticketPrice + (entry.addOn ? game.addOnPrice : 0));
        play.won = judged->won * times;
        play.unknownAmounts = judged->unknownAmounts * times;
        for (std::size_t g = 0; g < play.wins.size(); ++g) {
            play.wins[g] = judged->wins[g] * times;
        }
        // Late plays keep their judged counts so they can be shown, but they skip the totals and
        // `bought`.
        if (late) {
            continue;
        }
        ++report.counted;
        report.tickets += play.tickets;
        report.spent += play.cost;
        report.won += play.won;
        report.unknownAmounts += play.unknownAmounts;
        bought.push_back({judged->play, entry.issue, entry.multiple});
    }
    // 追加 plays are compared with random tickets bought with 追加 only when all are.
    const bool allAddOn = std::all_of(report.plays.begin(), report.plays.end(), [](const auto& p) {
        return p.state != PlayState::Judged || p.entry.addOn;
    });
    const bool addOn = report.counted > 0 && allAddOn;
    // The last point's band is that of every counted play: one simulation serves both.
    const std::optional<ChanceBand> last =
        timeline ? addTimeline(report, payouts, bought, addOn) : std::nullopt;
    // Without a timeline, or when the timeline yields no band, one playsBand call over all counted
    // plays gives the band.
    report.chance = last ? *last : playsBand(payouts, bought, addOn, report.won);
    report.chance.unknownAmounts = report.unknownAmounts;
    return report;
}

// Only a pending play moves to withdrawn, so no money total has to be undone. The first matching
// play is the one changed.
bool markWithdrawn(LedgerReport& report, std::int64_t id) {
    for (PlayResult& play : report.plays) {
        if (play.entry.id == id && play.state == PlayState::Pending) {
            play.state = PlayState::Withdrawn;
            --report.pendingPlays;
            ++report.withdrawnPlays;
            return true;
        }
    }
    return false;
}

// Pending and withdrawn plays show only their state. Late and judged plays list each winning grade
// from 1 up, skipping wins[0], with its count and gradeName, followed by the known amount.
std::string playOutcomeText(const Game& game, const PlayResult& play) {
    switch (play.state) {
        case PlayState::Pending:
            return "未开奖";
        case PlayState::Withdrawn:
            return "已撤回";
        case PlayState::Late:
        case PlayState::Judged:
            break;
    }
    std::string text;
    for (std::size_t g = 1; g < play.wins.size(); ++g) {
        if (play.wins[g] > 0) {
            text += (text.empty() ? "" : "、") + std::to_string(play.wins[g]) + " 注" +
                    gradeName(game, static_cast<int>(g));
        }
    }
    if (text.empty()) {
        text = "未中奖";
    } else {
        text += " " + std::to_string(play.won) + " 元";
        if (play.unknownAmounts > 0) {
            text += "（另有 " + std::to_string(play.unknownAmounts) + " 注奖金未公布）";
        }
    }
    // A late play still shows what it won, then says that it is left out.
    if (play.state == PlayState::Late) {
        text += "；开奖后录入，不计入";
    }
    return text;
}

std::string ledgerTotalsText(const LedgerReport& report, bool grouped) {
    std::string text = report.since.empty() ? std::string("全部") : "自 " + report.since + " 期起";
    // tickets is zero when no play is counted, but late and pending plays are still reported
    // below.
    if (report.tickets == 0) {
        text += "没有计入合计的投注";
    } else {
        text += " " + std::to_string(report.tickets) + " 注：花费 " + yuan(report.spent, grouped) +
                " 元，中奖 " + yuan(report.won, grouped) + " 元，净 " +
                yuan(report.net(), grouped) + " 元";
        // The spend is guarded against zero. Won 10 against spent 24 gives 41.67.
        if (report.spent > 0) {
            const double share =
                100.0 * static_cast<double>(report.won) / static_cast<double>(report.spent);
            text += "（返还 " + fixed2(share) + "%）";
        }
        text += "；随机买同样多注平均中奖 " + fixed2(report.chance.mean) + " 元";
        if (report.unknownAmounts > 0) {
            text += "；另有 " + std::to_string(report.unknownAmounts) + " 注奖金未公布";
        }
        text += "\n" + chanceBandText(report.chance, grouped);
    }
    if (report.latePlays > 0) {
        text += "\n另有 " + std::to_string(report.latePlays) + " 条投注开奖后录入，不计入合计";
    }
    if (report.pendingPlays > 0) {
        text += "\n" + std::to_string(report.pendingPlays) + " 条投注未开奖";
    }
    return text;
}

// Sums only judged plays of this issue, so late and withdrawn ones never appear. Returns nullopt
// when none is found.
std::optional<std::string> ledgerDrawLine(const Game& game, const LedgerReport& report,
                                          const std::string& issue) {
    std::int64_t tickets = 0;
    std::int64_t won = 0;
    std::int64_t unknown = 0;
    std::array<std::int64_t, kMostPrizeGrades + 1> wins{};
    for (const PlayResult& play : report.plays) {
        if (play.entry.issue != issue || play.state != PlayState::Judged) {
            continue;
        }
        tickets += play.tickets;
        won += play.won;
        unknown += play.unknownAmounts;
        for (std::size_t g = 0; g < wins.size(); ++g) {
            wins[g] += play.wins[g];
        }
    }
    if (tickets == 0) {
        return std::nullopt;
    }
    std::string grades;
    for (std::size_t g = 1; g < wins.size(); ++g) {
        if (wins[g] > 0) {
            grades += (grades.empty() ? "" : "、") + std::to_string(wins[g]) + " 注" +
                      gradeName(game, static_cast<int>(g));
        }
    }
    std::string line = issue + " 期：" + std::to_string(tickets) + " 注";
    if (grades.empty()) {
        return line + "未中奖";
    }
    line += "中 " + grades + "，共 " + std::to_string(won) + " 元";
    if (unknown > 0) {
        line += "（另有 " + std::to_string(unknown) + " 注奖金未公布）";
    }
    return line;
}

// Collects each issue once from play rows newer than newestBefore (text order; with "", every
// issue), including withdrawn plays. One report is built from the oldest of these issues. An issue
// with no judged play gives no line.
Result<std::vector<std::string>> ledgerLinesAfterUpdate(Database& db,
                                                        const std::string& newestBefore) {
    std::vector<std::string> lines;
    auto entries = readLedger(db);
    if (!entries) {
        return Error{entries.error()};
    }
    std::vector<std::string> issues;
    for (const LedgerEntry& entry : *entries) {
        if (entry.kind == LedgerKind::Play && entry.issue > newestBefore &&
            std::find(issues.begin(), issues.end(), entry.issue) == issues.end()) {
            issues.push_back(entry.issue);
        }
    }
    if (issues.empty()) {
        return lines;
    }
    // Sorting puts the oldest issue first, so the report starts there and the lines come oldest
    // first.
    std::sort(issues.begin(), issues.end());
    auto report = ledgerReport(db, issues.front());
    if (!report) {
        return Error{report.error()};
    }
    for (const std::string& issue : issues) {
        if (auto line = ledgerDrawLine(db.game(), *report, issue)) {
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

std::string ledgerSinceText(const std::string& issue, const std::string& drawDate) {
    return issue + "（" + (drawDate.empty() ? std::string("未开奖") : drawDate + " 开奖") + "）";
}

}  // namespace strikeout
