#pragma once
// A ticket file checked against one draw, as the command line's `check` and the 投注 page show it:
// the tickets of the file (none is a fault), each ticket's line with the front and back numbers
// it matched and what it won, and the cost and money won in one line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/draw.h"
#include "core/db/prize_table.h"
#include "core/prizes/prize_rules.h"
#include "core/prizes/ticket_check.h"
#include "core/tickets/ticket_file.h"

namespace strikeout {

// The tickets of `game` in the file at `path` (readTicketFile); a fault names the file: "PATH：第
// 3 行：…", and a file without a ticket is one ("PATH：文件里没有一注").
Result<std::vector<Ticket>> ticketsOfFile(const std::string& path, const Game& game = kShuangseqiu);

// What tickets checked against one draw cost and won.
struct CheckedMoney {
    std::int64_t cost = 0;            // 元
    std::int64_t won = 0;             // 元, the known amounts
    std::int64_t unknownAmounts = 0;  // winning tickets whose amount is unknown
    bool prizesKnown = false;         // the draw has prize data
    const PrizeRule* rule = nullptr;  // the rule in force; null when none is held
    bool addOn = false;               // bought with 追加
};

struct TicketsChecked : CheckedMoney {
    std::vector<TicketCheck> checks;  // one a ticket, in file order
};

// A stored draw with what it pays: its prize data (none when it has none) and the pool after
// the stored draw before it, for a rule with a rich tier.
struct StoredDraw {
    Draw draw;
    std::optional<DrawPrizes> prizes;
    const PrizeRule* rule = nullptr;  // the rule in force at its issue; null when none is held
    std::optional<std::int64_t> poolBefore;

    // Points into this value: valid while it lives unmoved.
    DrawPayout payout() const { return {rule, prizes ? &*prizes : nullptr, poolBefore}; }
};

// The stored draw `issue` of the database's game; nullopt when no draw of that issue is stored.
// The database's reason when it cannot be read.
Result<std::optional<StoredDraw>> storedDrawAt(Database& db, const std::string& issue);

// The tickets of `game` against the draw; `addOn`: bought with 追加 (the add-on price more a
// ticket, and addOnAmount more a winning one).
TicketsChecked checkTickets(const Game& game, const std::vector<Ticket>& tickets, const Draw& draw,
                            const DrawPayout& payout, bool addOn = false);
// 双色球: `prizes`, the draw's prize data, null when it has none.
TicketsChecked checkTickets(const std::vector<Ticket>& tickets, const Draw& draw,
                            const DrawPrizes* prizes);

// The tickets checked against the stored draw `issue` of the database's game, with its stored
// prizes and the pool after the stored draw before it; nullopt when no draw of that issue is
// stored. The database's reason when it cannot be read.
Result<std::optional<TicketsChecked>> checkTicketsAt(Database& db, const std::string& issue,
                                                     const std::vector<Ticket>& tickets,
                                                     bool addOn = false);

// "开奖记录里没有第 2026096 期".
std::string drawNotStoredText(const std::string& issue);

// "01 05 12 18 25 33+07  红球中 4 个，蓝球中：四等奖 200 元" (or "…：未中奖"); 大乐透: "01 05 12
// 18 25+03 11  前区中 4 个，后区中 2 个：三等奖 6666 元", with "，追加 … 元" for 追加.
std::string ticketCheckLine(const Ticket& ticket, const TicketCheck& check);

// "第 2026096 期：5 注，花费 10 元，中奖 205 元（另有 1 注奖金不明）；这一期没有奖金数据，三至
// 六等奖按固定奖金计"; `grouped` writes the money with thousands commas, as the window shows it.
std::string ticketsCheckedSummary(const std::string& issue, std::int64_t tickets,
                                  const CheckedMoney& checked, bool grouped = false);

}  // namespace strikeout
