#pragma once
// Wheels and tickets as text for the command line: JSON, or plain lines (the filters with their
// two shares, the verdict, the wheel's guarantee and proof, the count and cost, the tickets).
// Written to a stream as they go, so a full combination of millions of tickets is never held
// as one text.

#include <optional>
#include <ostream>

#include "core/tickets/filter_truth.h"
#include "core/tickets/ticket_plan.h"
#include "core/tickets/wheel.h"

namespace strikeout {

// {"numbers": [...], "guarantee": "6:5", "size": 50, "lower_bound": 50, "record": 50,
//  "verified": true, "tickets": [[1, 2, 3, 4, 5, 6], ...]}; bound and record null when none.
void writeWheelJson(std::ostream& out, const Wheel& wheel);
// "中6保5 10 个号码 50 注（下界 50，记录 50）", the guarantee, the proof, then a ticket a line.
void writeWheelLines(std::ostream& out, const Wheel& wheel);

struct TicketsReport {
    FilterTruth truth;
    TicketPlan plan;
    std::optional<Wheel> wheel;  // when the tickets are a wheel's
    bool listTickets = true;     // false: the count and cost alone
};

// {"kept": N, "cost": C, "filters": [{"filter": "和值=80-120", "share_of_all": x,
//  "share_of_draws": y}, ...], "together": {...}, "verdict": "...", "wheel": {...},
//  "tickets": [[r1, ..., r6, blue], ...]} (大乐透 [f1, ..., f5, b1, b2]): "wheel" only for a
// wheel's tickets, "tickets" only when listed; a ticket without a chosen blue is its reds.
void writeTicketsJson(std::ostream& out, const TicketsReport& report);
// A line per filter ("和值=80-120：组合 31.2%，历史开奖 30.8%"), the verdict, the wheel's
// guarantee and proof, "共 N 注，M 元", then a ticket a line ("01 05 12 18 25 33+07", 大乐透
// "01 05 12 18 25+03 11", or the reds when no blue is chosen).
void writeTicketsLines(std::ostream& out, const TicketsReport& report);

}  // namespace strikeout
