#include "core/prizes/tickets_checked.h"

#include "core/common/game_rules.h"
#include "core/common/number_text.h"
#include "core/db/draw_table.h"

namespace strikeout {

Result<std::vector<Ticket>> ticketsOfFile(const std::string& path) {
    auto tickets = readTicketFile(path);
    if (!tickets) {
        return tickets;  // the reason names the file
    }
    if (tickets->empty()) {
        return Error{path + "：文件里没有一注"};
    }
    return tickets;
}

TicketsChecked checkTickets(const std::vector<Ticket>& tickets, const Draw& draw,
                            const DrawPrizes* prizes) {
    TicketsChecked checked;
    checked.prizesKnown = prizes != nullptr;
    for (const Ticket& ticket : tickets) {
        checked.checks.push_back(checkTicket(ticket, draw, prizes));
        const TicketCheck& check = checked.checks.back();
        if (check.grade > 0) {
            checked.won += check.amount.value_or(0);
            checked.unknownAmounts += check.amount ? 0 : 1;
        }
    }
    checked.cost = static_cast<std::int64_t>(tickets.size()) * kGameRules.ticketPrice;
    return checked;
}

Result<std::optional<TicketsChecked>> checkTicketsAt(Database& db, const std::string& issue,
                                                     const std::vector<Ticket>& tickets) {
    auto draw = readDraw(db, issue);
    if (!draw) {
        return Error{draw.error()};
    }
    if (!*draw) {
        return std::optional<TicketsChecked>();
    }
    auto prizes = readPrizes(db, issue);
    if (!prizes) {
        return Error{prizes.error()};
    }
    return std::optional<TicketsChecked>(
        checkTickets(tickets, **draw, *prizes ? &**prizes : nullptr));
}

std::string drawNotStoredText(const std::string& issue) {
    return "开奖记录里没有第 " + issue + " 期";
}

std::string ticketCheckLine(const Ticket& ticket, const TicketCheck& check) {
    std::string line = ticketLine(ticket, TicketForm::Plus) + "  红球中 " +
                       std::to_string(check.reds) + " 个，蓝球" + (check.blue ? "中" : "未中") +
                       "：";
    if (check.grade == 0) {
        return line + "未中奖";
    }
    line += kPrizeGradeNames[static_cast<std::size_t>(check.grade - 1)];
    return line + (check.amount ? " " + std::to_string(*check.amount) + " 元" : "，奖金不明");
}

std::string ticketsCheckedSummary(const std::string& issue, std::size_t tickets,
                                  const TicketsChecked& checked, bool grouped) {
    const auto money = [grouped](std::int64_t value) {
        return grouped ? groupedInteger(value) : integerText(value);
    };
    std::string text = "第 " + issue + " 期：" + std::to_string(tickets) + " 注，花费 " +
                       money(checked.cost) + " 元，中奖 " + money(checked.won) + " 元";
    if (checked.unknownAmounts > 0) {
        text += "（另有 " + std::to_string(checked.unknownAmounts) + " 注奖金不明）";
    }
    if (!checked.prizesKnown) {
        text += "；这一期没有奖金数据，三至六等奖按固定奖金计";
    }
    return text;
}

}  // namespace strikeout
