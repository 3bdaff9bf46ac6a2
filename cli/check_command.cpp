// strikeout-cli check: the plays of a file against one stored draw: the front and back numbers
// each matched, the grade each ticket won and what the draw paid for it (and 追加 added,
// --add-on); then the tickets, the cost and the money won.

#include <iostream>
#include <map>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/common/json_text.h"
#include "core/prizes/plays_checked.h"
#include "core/tickets/play_text.h"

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

// A 单式's object: its numbers, matches, grade and amount. A game of two back numbers adds the
// back numbers matched and 追加 amount.
void singleJson(std::ostream& out, const Game& game, const Ticket& ticket,
                const TicketCheck& check) {
    const bool twoBacks = game.bluesDrawn > 1;
    out << "{\"ticket\": [";
    for (int red : ticket.reds) {
        if (red != 0) {
            out << red << ", ";
        }
    }
    out << ticket.blue;
    if (twoBacks) {
        out << ", " << ticket.blue2;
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

// A 复式's or 胆拖's object: its line, form and tickets, the numbers of the draw it holds, and
// the tickets of each grade it won with the money they bring.
void playJson(std::ostream& out, const Play& play, const PlayCheck& check) {
    const auto numbers = [&out](NumberSet set) {
        out << "[";
        const char* between = "";
        for (int n : numbersOf(set)) {
            out << between << n;
            between = ", ";
        }
        out << "]";
    };
    out << "{\"play\": " << jsonString(playLine(play))
        << ", \"form\": " << jsonString(std::string(playFormName(play.form))) << ", \"bankers\": ";
    numbers(play.front.bankers);
    out << ", \"front\": ";
    numbers(play.front.drags);
    out << ", \"back_bankers\": ";
    numbers(play.back.bankers);
    out << ", \"back\": ";
    numbers(play.back.drags);
    out << ", \"tickets\": " << check.tickets << ", \"reds\": " << check.reds
        << ", \"blues\": " << check.blues << ", \"grades\": [";
    const char* between = "";
    for (std::size_t g = 0; g < check.wins.size(); ++g) {
        if (check.wins[g] > 0) {
            out << between << "{\"grade\": " << g + 1 << ", \"wins\": " << check.wins[g] << "}";
            between = ", ";
        }
    }
    out << "], \"won\": " << check.won << ", \"unknown_amounts\": " << check.unknownAmounts << "}";
}

// One object a play in "tickets"; a file of 单式 alone writes what it always wrote.
std::string checkJson(const Game& game, const std::string& issue, const std::vector<Play>& plays,
                      const PlaysChecked& checked) {
    std::ostringstream out;
    out << "{\"issue\": " << jsonString(issue) << ", \"tickets\": [";
    for (std::size_t i = 0; i < plays.size(); ++i) {
        const PlayCheck& check = checked.checks[i];
        out << (i == 0 ? "" : ", ");
        if (check.single) {
            singleJson(out, game, ticketOf(plays[i]), *check.single);
        } else {
            playJson(out, plays[i], check);
        }
    }
    out << "], \"cost\": " << checked.cost << ", \"won\": " << checked.won
        << ", \"unknown_amounts\": " << checked.unknownAmounts;
    if (game.addOnPrice > 0) {
        out << ", \"add_on\": " << (checked.addOn ? "true" : "false");
    }
    if (checked.tickets != static_cast<std::int64_t>(plays.size())) {
        out << ", \"ticket_count\": " << checked.tickets;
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
    const auto plays = readPlaysOrTell(options.tickets, db.game());
    if (!plays) {
        return kUserError;
    }
    auto found = checkPlaysAt(db, options.issue, *plays, options.addOn);
    if (!found) {
        return userError(found.error());
    }
    if (!*found) {
        return issueNotInHistory(options.issue, *history);
    }
    const PlaysChecked& checked = **found;
    if (checked.rule == nullptr) {
        return userError("第 " + options.issue + " 期：" + noPrizeRuleText());
    }
    if (options.json) {
        std::cout << checkJson(db.game(), options.issue, *plays, checked);
        return kSuccess;
    }
    for (std::size_t i = 0; i < plays->size(); ++i) {
        std::cout << playCheckLine((*plays)[i], checked.checks[i]) << '\n';
    }
    std::cout << ticketsCheckedSummary(options.issue, checked.tickets, checked) << '\n';
    return kSuccess;
}

}  // namespace

void addCheckCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto check = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check",
        "check the plays of a file (单式, 复式, 胆拖) against one draw: grades and money won");
    addTicketFileOption(command, check->tickets);
    command->add_option("--issue", check->issue, "the draw")->required()->check(issueOfSomeGame());
    addAddOnOption(command, check->addOn);
    command->add_flag("--json", check->json, "one JSON object");
    command->callback(
        [&run, &options, check] { run = [&options, check] { return runCheck(options, *check); }; });
}

}  // namespace strikeout::cli
