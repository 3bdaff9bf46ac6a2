#include "core/prizes/tickets_checked.h"

#include "core/common/number_text.h"
#include "core/db/draw_table.h"

namespace strikeout {
Result<std::vector<Ticket>> ticketsOfFile(const std::string& path, const Game& game) {
    auto tickets = readTicketFile(path, game);
    if (!tickets) {
        return tickets;  // the reason names the file
    }
    if (tickets->empty()) {
        return Error{path + "：文件里没有一注"};
    }
    return tickets;
}

TicketsChecked checkTickets(const Game& game, const std::vector<Ticket>& tickets, const Draw& draw,
                            const DrawPayout& payout, bool addOn) {
    TicketsChecked checked;
    checked.prizesKnown = payout.prizes != nullptr;
    checked.rule = payout.rule;
    checked.addOn = addOn;
    for (const Ticket& ticket : tickets) {
        checked.checks.push_back(checkTicket(game, ticket, draw, payout, addOn));
        const TicketCheck& check = checked.checks.back();
        if (check.grade > 0) {
            const bool known = check.amount && (!addOn || check.addOn);
            checked.won += known ? *check.amount + check.addOn.value_or(0) : 0;
            checked.unknownAmounts += known ? 0 : 1;
        }
    }
    checked.cost = static_cast<std::int64_t>(tickets.size()) *
                   (game.ticketPrice + (addOn ? game.addOnPrice : 0));
    return checked;
}

TicketsChecked checkTickets(const std::vector<Ticket>& tickets, const Draw& draw,
                            const DrawPrizes* prizes) {
    return checkTickets(kShuangseqiu, tickets, draw,
                        DrawPayout{&kShuangseqiu.prizeRules.front(), prizes, std::nullopt});
}

Result<std::optional<StoredDraw>> storedDrawAt(Database& db, const std::string& issue) {
    auto draw = readDraw(db, issue);
    if (!draw) {
        return Error{draw.error()};
    }
    if (!*draw) {
        return std::optional<StoredDraw>();
    }
    auto prizes = readPrizes(db, issue);
    if (!prizes) {
        return Error{prizes.error()};
    }
    StoredDraw stored{std::move(**draw), std::move(*prizes), prizeRuleAt(db.game(), issue),
                      std::nullopt};
    if (stored.rule != nullptr && stored.rule->richPool > 0) {
        auto pool = poolBefore(db, issue);
        if (!pool) {
            return Error{pool.error()};
        }
        stored.poolBefore = *pool;
    }
    return std::optional<StoredDraw>(std::move(stored));
}

Result<std::optional<TicketsChecked>> checkTicketsAt(Database& db, const std::string& issue,
                                                     const std::vector<Ticket>& tickets,
                                                     bool addOn) {
    auto stored = storedDrawAt(db, issue);
    if (!stored) {
        return Error{stored.error()};
    }
    if (!*stored) {
        return std::optional<TicketsChecked>();
    }
    return std::optional<TicketsChecked>(
        checkTickets(db.game(), tickets, (*stored)->draw, (*stored)->payout(), addOn));
}

std::string drawNotStoredText(const std::string& issue) {
    return "开奖记录里没有第 " + issue + " 期";
}

std::string ticketCheckLine(const Ticket& ticket, const TicketCheck& check) {
    const Game& game = *check.game;
    std::string line = ticketLine(ticket, TicketForm::Plus) + "  " + std::string(game.words.red) +
                       "中 " + std::to_string(check.reds) + " 个，" + std::string(game.words.blue);
    if (game.bluesDrawn == 1) {
        line += check.blue ? "中" : "未中";
    } else {
        line += "中 " + std::to_string(check.blues) + " 个";
    }
    line += "：";
    if (check.rule == nullptr) {
        return line + noPrizeRuleText();
    }
    if (check.grade == 0) {
        return line + "未中奖";
    }
    line += check.rule->gradeNames[static_cast<std::size_t>(check.grade - 1)];
    if (!check.amount) {
        return line + "，奖金不明";
    }
    line += " " + std::to_string(*check.amount) + " 元";
    if (check.addOn && check.grade <= 2) {
        line += "，追加 " + std::to_string(*check.addOn) + " 元";
    }
    return line;
}

std::string ticketsCheckedSummary(const std::string& issue, std::int64_t tickets,
                                  const CheckedMoney& checked, bool grouped) {
    const auto money = [grouped](std::int64_t value) {
        return grouped ? groupedInteger(value) : integerText(value);
    };
    std::string text = "第 " + issue + " 期：" + std::to_string(tickets) + " 注" +
                       (checked.addOn ? "（追加）" : "") + "，花费 " + money(checked.cost) +
                       " 元，中奖 " + money(checked.won) + " 元";
    if (checked.rule == nullptr) {
        return text + "；" + noPrizeRuleText();
    }
    if (checked.unknownAmounts > 0) {
        text += "（另有 " + std::to_string(checked.unknownAmounts) + " 注奖金不明）";
    }
    if (!checked.prizesKnown) {
        text += "；这一期没有奖金数据，" + fixedGradesText(*checked.rule) + "按固定奖金计";
    }
    return text;
}

}  // namespace strikeout
