// strikeout-cli tickets: the tickets a pool makes (the full combination, or a wheel), the filters
// (缩水) with what each keeps of all combinations and of the stored draws, the count and cost,
// and a ticket file.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/tickets/filter_truth.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/ticket_file.h"
#include "core/tickets/ticket_plan.h"
#include "core/tickets/ticket_report.h"
#include "core/tickets/wheel.h"

namespace strikeout::cli {
namespace {

struct TicketsOptions {
    std::string numbers;
    std::string blues;
    std::vector<std::string> filters;
    std::string wheel;
    bool countOnly = false;
    std::string out;
    bool outGiven = false;  // --out was given, maybe as ""
    bool json = false;
};

int usageError(const std::string& message) {
    std::cerr << "strikeout-cli: " << message << '\n' << kSeeHelp << '\n';
    return kUsageError;
}

int runTickets(const GlobalOptions& global, const TicketsOptions& options) {
    // The game is the database's: the numbers are read as its numbers.
    Database db;
    const DrawHistoryPtr history = openHistory(global, db, Access::ReadOnly);
    if (!history) {
        return kUserError;
    }
    const Game& game = db.game();
    auto reds = parseNumberList(options.numbers, 1, game.reds);
    if (!reds) {
        return usageError("--numbers：" + reds.error());
    }
    auto blues = parseNumberList(options.blues, 1, game.blues);
    if (!blues) {
        return usageError("--blue：" + blues.error());
    }
    if (auto redsAlone = makeNumberPool(*reds, {}, game); !redsAlone) {
        return usageError("--numbers：" + redsAlone.error());
    }
    auto pool = makeNumberPool(*reds, *blues, game);
    if (!pool) {
        return usageError("--blue：" + pool.error());
    }
    auto parsedFilters = redFilters(options.filters);
    if (!parsedFilters) {
        return usageError(parsedFilters.error());
    }
    const std::vector<RedFilter>& filters = *parsedFilters;
    std::optional<Guarantee> guarantee;
    if (!options.wheel.empty()) {
        auto parsed = parseGuarantee(options.wheel, game);
        if (!parsed) {
            return usageError("--wheel：" + parsed.error());
        }
        guarantee = *parsed;
    }
    if (options.outGiven && options.out.empty()) {
        return usageError("--out 要给一个文件名");
    }
    if (options.outGiven && pool->blues.empty()) {
        return usageError("--out 要有 --blue：文件里每注彩票都有" +
                          (game.bluesDrawn == 1 ? std::string("一个")
                                                : " " + std::to_string(game.bluesDrawn) + " 个") +
                          blueNumbersWord(game));
    }

    std::vector<std::array<int, kMostRedsDrawn>> drawnReds;
    drawnReds.reserve(history->size());
    for (std::size_t i = 0; i < history->size(); ++i) {
        drawnReds.push_back(history->reds(i));
    }
    TicketsReport report;
    report.truth = filterTruth(filters, drawnReds, game);
    if (guarantee) {
        WheelRequest request;
        request.numbers = pool->reds;
        request.guarantee = *guarantee;
        request.filters = filters;
        request.game = &game;
        auto wheel = buildWheel(request);
        if (!wheel) {
            return userError(wheel.error());
        }
        report.plan = wheelPlan(*wheel, pool->blues);
        report.wheel = std::move(*wheel);
    } else {
        report.plan = fullCombination(*pool, filters, game);
    }
    report.listTickets = !options.countOnly && !options.outGiven;
    if (options.outGiven) {
        if (report.plan.count() == 0) {
            return userError(nothingKeptText(options.out));
        }
        if (auto written = writeTicketFile(options.out, report.plan.tickets()); !written) {
            return userError(written.error());
        }
    }
    if (options.json) {
        writeTicketsJson(std::cout, report);
    } else {
        writeTicketsLines(std::cout, report);
    }
    return kSuccess;
}

}  // namespace

void addTicketsCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto tickets = std::make_shared<TicketsOptions>();
    CLI::App* command = app.add_subcommand(
        "tickets",
        "the tickets of a pool (full combination or a wheel), what the filters keep, the cost");
    command
        ->add_option("--numbers", tickets->numbers,
                     "the reds, " + poolNumbersText(kShuangseqiu) + " (1,2,5-9); 大乐透: fronts, " +
                         poolNumbersText(kDaletou))
        ->required()
        ->type_name("LIST");
    command
        ->add_option("--blue", tickets->blues,
                     "the blues, of 1-16; each red set is bought with each (大乐透: backs of 1-12, "
                     "with each pair)")
        ->type_name("LIST");
    addRedFilterOption(command, tickets->filters);
    command
        ->add_option("--wheel", tickets->wheel, "M:T: a wheel 中M保T instead of every combination")
        ->type_name("GUARANTEE");
    command->add_flag("--count-only", tickets->countOnly, "the count and cost, no tickets listed");
    command->add_option("--out", tickets->out, "write the tickets to this file (needs --blue)")
        ->type_name("FILE");
    command->add_flag("--json", tickets->json, "machine-readable output");
    command->footer(
        "Example:\n  strikeout-cli tickets --numbers 1-12 --blue 7 --filter 和值=80-120 --wheel "
        "6:5");
    command->callback([&run, &options, tickets, command] {
        tickets->outGiven = command->count("--out") > 0;
        run = [&options, tickets] { return runTickets(options, *tickets); };
    });
}

}  // namespace strikeout::cli
