// strikeout-cli ledger: 我的投注, the plays the player recorded before their draws.
//   ledger add --issue N [--multiple K] [--add-on] PLAY…|--tickets FILE
//   ledger list [--since ISSUE] [--json]
//   ledger report [--since ISSUE] [--json]
//   ledger withdraw ID
//   ledger verify

#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/common/json_text.h"
#include "core/common/number_text.h"
#include "core/db/draw_check.h"
#include "core/ledger/ledger_check.h"
#include "core/ledger/ledger_issue.h"
#include "core/ledger/ledger_play.h"
#include "core/ledger/ledger_report.h"
#include "core/ledger/ledger_store.h"

namespace strikeout::cli {
namespace {

// One options object serves every ledger subcommand. The ledger command takes exactly one
// subcommand, so each run reads only the fields its own subcommand set. `since` is bound by both
// list and report. `id` stays 0 until withdraw's required option fills it.
struct LedgerOptions {
    std::string issue;
    int multiple = 1;
    bool addOn = false;
    std::string tickets;
    std::vector<std::string> plays;
    std::string since;
    bool json = false;
    std::int64_t id = 0;
};

// "编号 3  2026097 期  01 05 12 18 25 33+07  1 倍  记于 2026-12-14T08:15:00Z".
std::string entryLine(const LedgerEntry& entry) {
    // Built by plain concatenation: "（追加）" follows the multiple only when addOn is set, and
    // recordedAt is printed as stored.
    return "编号 " + std::to_string(entry.id) + "  " + entry.issue + " 期  " + entry.play + "  " +
           std::to_string(entry.multiple) + " 倍" + (entry.addOn ? "（追加）" : "") + "  记于 " +
           entry.recordedAt;
}

// Gives the lowercase word for the JSON "state" field. The switch covers all four states, so the
// empty string after it is reached only by a value outside them.
const char* stateWord(PlayState state) {
    switch (state) {
        case PlayState::Judged:
            return "judged";
        case PlayState::Pending:
            return "pending";
        case PlayState::Late:
            return "late";
        case PlayState::Withdrawn:
            return "withdrawn";
    }
    return "";
}

// One JSON object per play, with no separator or newline, because runList places the commas
// itself. Text fields go through jsonString, while the numbers are written raw. "late" and
// "withdrawn" repeat what "state" says as booleans.
std::string playJson(const Game& game, const PlayResult& play) {
    const LedgerEntry& entry = play.entry;
    std::ostringstream out;
    out << "{\"id\": " << entry.id << ", \"issue\": " << jsonString(entry.issue)
        << ", \"play\": " << jsonString(entry.play) << ", \"multiple\": " << entry.multiple
        << ", \"add_on\": " << (entry.addOn ? "true" : "false")
        << ", \"recorded_at\": " << jsonString(entry.recordedAt)
        << ", \"newest_draw\": " << jsonString(entry.newestDraw)
        << ", \"state\": " << jsonString(stateWord(play.state))
        << ", \"late\": " << (play.state == PlayState::Late ? "true" : "false")
        << ", \"withdrawn\": " << (play.state == PlayState::Withdrawn ? "true" : "false")
        << ", \"tickets\": " << play.tickets << ", \"cost\": " << play.cost
        << ", \"won\": " << play.won << ", \"unknown_amounts\": " << play.unknownAmounts
        << ", \"outcome\": " << jsonString(playOutcomeText(game, play)) << "}";
    return out.str();
}

// One JSON object ending in a newline, unlike playJson. "net" comes from report.net(),
// "record_holds" from findings.whole(), and the band, p-value and verdict all from report.chance.
std::string reportJson(const LedgerReport& report) {
    std::ostringstream out;
    out << "{\"since\": " << jsonString(report.since) << ", \"plays\": " << report.counted
        << ", \"tickets\": " << report.tickets << ", \"spent\": " << report.spent
        << ", \"won\": " << report.won << ", \"net\": " << report.net()
        << ", \"unknown_amounts\": " << report.unknownAmounts
        << ", \"expected_by_chance\": " << realText(report.chance.mean) << ", \"band\": ["
        << report.chance.low << ", " << report.chance.high
        << "], \"p_value\": " << realText(report.chance.atLeastWon)
        << ", \"band_runs\": " << report.chance.runs << ", \"band_model\": \""
        << chanceBandModel(report.chance) << "\", \"late_plays\": " << report.latePlays
        << ", \"pending_plays\": " << report.pendingPlays
        << ", \"withdrawn_plays\": " << report.withdrawnPlays
        << ", \"verdict\": " << jsonString(chanceBandText(report.chance))
        << ", \"record_holds\": " << (report.findings.whole() ? "true" : "false") << "}\n";
    return out.str();
}

// Checks, in order, the issue against the game, whether the issue may still take plays, and then
// every play. Only after that does it record them all in one recordPlays call, so a bad play
// stores nothing.
int runAdd(const GlobalOptions& global, const LedgerOptions& options) {
    Database db;
    if (!openDatabase(global, db)) {
        // A disk that refuses the open's writes stored nothing, as one refusing the rows would.
        return db.openFailedWriting() ? kStorageError : kUserError;
    }
    const Game& game = db.game();
    // Both checks need the opened database's game; the option's own check, issueOfSomeGame, only
    // sees the text.
    if (!issueFitsGame(game, options.issue) || !addOnFits(game, options.addOn)) {
        return kUsageError;
    }
    // Taken once, so the time recorded with the plays and the day used to judge the issue are the
    // same moment. When no Beijing day can be had from it, the local date stands in.
    const std::string now = utcNow();
    // The outer result fails when the check itself could not run. The inner optional holds a
    // reason the issue can take no plays.
    auto fault = playIssueFault(db, options.issue, beijingDayOf(now).value_or(localToday()));
    if (!fault) {
        return userError(fault.error());
    }
    if (*fault) {
        return userError(**fault);
    }
    std::vector<std::string> lines;
    // Ticket-file lines come before typed plays, but the options exclude each other, so only one
    // source fills `lines`. Typed plays are counted from 1 in errors.
    if (!options.tickets.empty()) {
        auto read = playLinesOfFile(options.tickets, game);
        if (!read) {
            return userError(read.error());
        }
        lines = std::move(*read);
    }
    for (std::size_t i = 0; i < options.plays.size(); ++i) {
        auto play = playLineOf(options.plays[i], game);
        if (!play) {
            return userError("第 " + std::to_string(i + 1) + " 注：" + play.error());
        }
        lines.push_back(std::move(*play));
    }
    // Every play gets the same multiple and add-on, since the options set them once for the whole
    // command.
    std::vector<PlayToRecord> plays;
    for (std::string& line : lines) {
        plays.push_back({std::move(line), options.multiple, options.addOn});
    }
    auto recorded = recordPlays(db, options.issue, plays, now);
    if (!recorded) {
        return storageError(recorded.error());
    }
    for (const LedgerEntry& entry : *recorded) {
        std::cout << entryLine(entry) << (entry.late() ? "  开奖后录入" : "") << '\n';
    }
    // Lateness is judged from the first recorded entry alone, so the note about late plays goes to
    // standard error once, not once per play.
    if (!recorded->empty() && recorded->front().late()) {
        std::cerr << latePlaysText(options.issue) << '\n';
    }
    return kSuccess;
}

// Opens the database and judges the plays since --since for list and report; the exit code
// when that fails.
std::optional<int> readReport(const GlobalOptions& global, const LedgerOptions& options,
                              Database& db, LedgerReport& report) {
    // Returns no value when the report was made, so callers go on; otherwise the exit code to
    // return. An empty --since judges every play.
    if (!openDatabase(global, db, Access::ReadAfterUpgrade)) {
        return kUserError;
    }
    if (!options.since.empty() && !issueFitsGame(db.game(), options.since)) {
        return kUsageError;
    }
    auto made = ledgerReport(db, options.since);
    if (!made) {
        return userError(made.error());
    }
    report = std::move(*made);
    return std::nullopt;
}

// After the list or the report: what the check of the rows found, on standard error; exit 1 when
// the record does not hold.
int checkedExit(const LedgerFindings& findings) {
    // A record that does not hold sends the findings text as an error and exits 1. Otherwise each
    // note goes to standard error and the exit is 0.
    if (!findings.whole()) {
        return userError(ledgerFindingsText(findings));
    }
    for (const std::string& note : findings.notes) {
        std::cerr << "strikeout-cli: " << note << '\n';
    }
    return kSuccess;
}

// The whole list is printed before the record check, so a broken record still shows its plays and
// then exits 1. With no plays, JSON output is "[]".
int runList(const GlobalOptions& global, const LedgerOptions& options) {
    Database db;
    LedgerReport report;
    if (auto failed = readReport(global, options, db, report)) {
        return *failed;
    }
    if (options.json) {
        std::cout << "[";
    }
    bool first = true;
    for (const PlayResult& play : report.plays) {
        if (options.json) {
            // `first` keeps the ",\n " separator off the first element, so the array stays valid
            // JSON.
            std::cout << (first ? "" : ",\n ") << playJson(db.game(), play);
        } else {
            std::cout << entryLine(play.entry) << "：" << playOutcomeText(db.game(), play) << '\n';
        }
        first = false;
    }
    if (options.json) {
        std::cout << "]\n";
    }
    return checkedExit(report.findings);
}

int runReport(const GlobalOptions& global, const LedgerOptions& options) {
    Database db;
    LedgerReport report;
    if (auto failed = readReport(global, options, db, report)) {
        return *failed;
    }
    if (options.json) {
        std::cout << reportJson(report);
    } else {
        std::cout << ledgerTotalsText(report) << '\n';
    }
    return checkedExit(report.findings);
}

// Opens with the default access, since withdrawing writes. The issue printed comes from
// withdrawPlay's result, not from the options.
int runWithdraw(const GlobalOptions& global, const LedgerOptions& options) {
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    auto withdrawn = withdrawPlay(db, options.id, utcNow());
    if (!withdrawn) {
        return userError(withdrawn.error());
    }
    std::cout << "编号 " << options.id << " 的一注已撤回（第 " << withdrawn->issue << " 期）\n";
    return kSuccess;
}

// The findings text is printed to standard output whether or not the record holds; only the exit
// code tells the two apart.
int runVerify(const GlobalOptions& global) {
    Database db;
    if (!openDatabase(global, db, Access::ReadAfterUpgrade)) {
        return kUserError;
    }
    auto checked = readCheckedLedger(db);
    if (!checked) {
        return userError(checked.error());
    }
    const LedgerFindings& findings = checked->findings;
    std::cout << ledgerFindingsText(findings) << '\n';
    return findings.whole() ? kSuccess : kUserError;
}

}  // namespace

// Each subcommand's callback stores a runner that keeps the shared options alive through the
// captured shared_ptr. The GlobalOptions is captured by reference, so it must outlive `run`.
void addLedgerCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto ledger = std::make_shared<LedgerOptions>();
    CLI::App* command = app.add_subcommand(
        "ledger", "我的投注: record the plays you bought before their draw, list and check them");
    command->require_subcommand(1);

    CLI::App* add = command->add_subcommand("add", "record plays for a draw before it is drawn");
    add->add_option("--issue", ledger->issue, "the draw the plays are for")
        ->required()
        ->check(issueOfSomeGame());
    add->add_option("--multiple", ledger->multiple, "倍数, 1 to 99 (default 1)")
        ->check(wholeNumberFrom(1, kMostMultiple));
    addAddOnOption(add, ledger->addOn);
    auto* file = add->add_option("--tickets", ledger->tickets,
                                 "a ticket file, one play a line (UTF-8 or GBK)")
                     ->type_name("FILE");
    auto* typed = add->add_option("plays", ledger->plays,
                                  "plays as typed, each one argument (\"01 05 12 18 25 33+07\")");
    // With both excludes and the callback's check below, exactly one source of plays is given.
    file->excludes(typed);
    typed->excludes(file);
    add->callback([&run, &options, ledger] {
        // Thrown during parsing, so CLI11 reports it like any other bad argument before anything
        // is run.
        if (ledger->tickets.empty() && ledger->plays.empty()) {
            throw CLI::ValidationError("ledger add", "give the plays or --tickets FILE");
        }
        run = [&options, ledger] { return runAdd(options, *ledger); };
    });

    CLI::App* list =
        command->add_subcommand("list", "the plays recorded, oldest first, each with what it won");
    list->add_option("--since", ledger->since, "only the plays for this draw and later")
        ->check(issueOfSomeGame());
    list->add_flag("--json", ledger->json, "a JSON array, one object a play");
    list->callback([&run, &options, ledger] {
        run = [&options, ledger] { return runList(options, *ledger); };
    });

    CLI::App* report =
        command->add_subcommand("report", "the totals: spent, won, net, beside random tickets");
    report->add_option("--since", ledger->since, "only the plays for this draw and later")
        ->check(issueOfSomeGame());
    report->add_flag("--json", ledger->json, "one JSON object");
    report->callback([&run, &options, ledger] {
        run = [&options, ledger] { return runReport(options, *ledger); };
    });

    CLI::App* withdraw =
        command->add_subcommand("withdraw", "withdraw a play before its draw (it stays recorded)");
    // Play numbers start at 1, so 0 and negatives are refused before the database is opened.
    withdraw->add_option("id", ledger->id, "the play's 编号")
        ->required()
        ->check(wholeNumberFrom(1));
    withdraw->callback([&run, &options, ledger] {
        run = [&options, ledger] { return runWithdraw(options, *ledger); };
    });

    CLI::App* verify = command->add_subcommand(
        "verify", "check that no recorded row was changed, removed or added (exit 1 when one was)");
    // Verify takes no options, so its runner needs only the global options.
    verify->callback([&run, &options] { run = [&options] { return runVerify(options); }; });
}

}  // namespace strikeout::cli
