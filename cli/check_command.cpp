// strikeout-cli check: the tickets of a file against one stored draw: the reds and the blue each
// matched, the grade it won and what the draw paid for it; then the cost and the money won.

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
    bool json = false;
};

std::string optionalText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

std::string checkJson(const std::string& issue, const std::vector<Ticket>& tickets,
                      const std::vector<TicketCheck>& checks, std::int64_t cost, std::int64_t won,
                      std::int64_t unknown) {
    std::ostringstream out;
    out << "{\"issue\": " << jsonString(issue) << ", \"tickets\": [";
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        const TicketCheck& check = checks[i];
        out << (i == 0 ? "" : ", ") << "{\"ticket\": [";
        for (int red : tickets[i].reds) {
            out << red << ", ";
        }
        out << tickets[i].blue << "], \"reds\": " << check.reds
            << ", \"blue\": " << (check.blue ? "true" : "false")
            << ", \"grade\": " << (check.grade > 0 ? std::to_string(check.grade) : "null")
            << ", \"amount\": " << optionalText(check.amount) << "}";
    }
    out << "], \"cost\": " << cost << ", \"won\": " << won << ", \"unknown_amounts\": " << unknown
        << "}\n";
    return out.str();
}

int runCheck(const GlobalOptions& global, const CheckOptions& options) {
    const auto tickets = readTicketsOrTell(options.tickets);
    if (!tickets) {
        return kUserError;
    }
    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    auto found = checkTicketsAt(db, options.issue, *tickets);
    if (!found) {
        return userError(found.error());
    }
    if (!*found) {
        return issueNotInHistory(options.issue, *history);
    }
    const TicketsChecked& checked = **found;
    if (options.json) {
        std::cout << checkJson(options.issue, *tickets, checked.checks, checked.cost, checked.won,
                               checked.unknownAmounts);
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
    command->add_option("--issue", check->issue, "the draw")->required()->check(issueNumber());
    command->add_flag("--json", check->json, "one JSON object");
    command->callback(
        [&run, &options, check] { run = [&options, check] { return runCheck(options, *check); }; });
}

}  // namespace strikeout::cli
