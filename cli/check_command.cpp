// strikeout-cli check: the tickets of a file against one stored draw: the front and back numbers
// each matched, the grade it won and what the draw paid for it (and 追加 added, --add-on); then
// the cost and the money won.

#include <iostream>
#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/common/json_text.h"
#include "core/prizes/tickets_checked.h"

namespace strikeout::cli {
namespace {

struct CheckOptions {
    std::string tickets;
    std::string issue;
    bool addOn = false;
    bool json = false;
};

std::string optionalText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

// A game of two back numbers adds each ticket's back numbers matched and 追加 amount, and
// whether the tickets were bought with 追加.
std::string checkJson(const Game& game, const std::string& issue,
                      const std::vector<Ticket>& tickets, const TicketsChecked& checked) {
    const bool twoBacks = game.bluesDrawn > 1;
    std::ostringstream out;
    out << "{\"issue\": " << jsonString(issue) << ", \"tickets\": [";
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        const TicketCheck& check = checked.checks[i];
        out << (i == 0 ? "" : ", ") << "{\"ticket\": [";
        for (int red : tickets[i].reds) {
            if (red != 0) {
                out << red << ", ";
            }
        }
        out << tickets[i].blue;
        if (twoBacks) {
            out << ", " << tickets[i].blue2;
        }
        out << "], \"reds\": " << check.reds << ", \"blue\": " << (check.blue ? "true" : "false");
        if (twoBacks) {
            out << ", \"blues\": " << check.blues;
        }
        out << ", \"grade\": " << (check.grade > 0 ? std::to_string(check.grade) : "null")
            << ", \"amount\": " << optionalText(check.amount);
        if (twoBacks) {
            out << ", \"add_on_amount\": " << optionalText(check.addOn);
        }
        out << "}";
    }
    out << "], \"cost\": " << checked.cost << ", \"won\": " << checked.won
        << ", \"unknown_amounts\": " << checked.unknownAmounts;
    if (game.addOnPrice > 0) {
        out << ", \"add_on\": " << (checked.addOn ? "true" : "false");
    }
    out << "}\n";
    return out.str();
}

int runCheck(const GlobalOptions& global, const CheckOptions& options) {
    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    if (!issueFitsGame(db.game(), options.issue) || !addOnFits(db.game(), options.addOn)) {
        return kUsageError;
    }
    const auto tickets = readTicketsOrTell(options.tickets, db.game());
    if (!tickets) {
        return kUserError;
    }
    auto found = checkTicketsAt(db, options.issue, *tickets, options.addOn);
    if (!found) {
        return userError(found.error());
    }
    if (!*found) {
        return issueNotInHistory(options.issue, *history);
    }
    const TicketsChecked& checked = **found;
    if (checked.rule == nullptr) {
        return userError("第 " + options.issue + " 期：" + noPrizeRuleText());
    }
    if (options.json) {
        std::cout << checkJson(db.game(), options.issue, *tickets, checked);
        return kSuccess;
    }
    for (std::size_t i = 0; i < tickets->size(); ++i) {
        std::cout << ticketCheckLine((*tickets)[i], checked.checks[i]) << '\n';
    }
    std::cout << ticketsCheckedSummary(options.issue, tickets->size(), checked) << '\n';
    return kSuccess;
}

}  // namespace

void addCheckCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto check = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check", "check the tickets of a file against one draw: grades and money won");
    addTicketFileOption(command, check->tickets);
    command->add_option("--issue", check->issue, "the draw")->required()->check(issueOfSomeGame());
    addAddOnOption(command, check->addOn);
    command->add_flag("--json", check->json, "one JSON object");
    command->callback(
        [&run, &options, check] { run = [&options, check] { return runCheck(options, *check); }; });
}

}  // namespace strikeout::cli
