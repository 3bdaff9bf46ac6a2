// strikeout-cli add-draw: adds a draw typed by hand, or changes the stored draw of that issue, as
// the draw-record page's "添加" does, and prints the page's message.

#include <algorithm>
#include <iostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/draws/draw_entry.h"

namespace strikeout::cli {
namespace {

struct AddDrawArguments {
    std::string issue;
    std::string date;
    std::array<std::string, 6> reds;
    std::string blue;
    std::vector<std::string> drawnOrder;  // 出1..出6; none: the order the reds are given in
};

int runAddDraw(const GlobalOptions& global, const AddDrawArguments& arguments) {
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    DrawEntry entry{arguments.issue, arguments.date, arguments.reds, arguments.blue};
    std::copy(arguments.drawnOrder.begin(), arguments.drawnOrder.end(), entry.drawnOrder.begin());
    std::string why;
    EntryOutcome outcome = EntryOutcome::NotStored;
    // The library's statistics follow the draw in the same transaction.
    const auto refresh = changeDrawsWithLibrary(db, [&]() -> Result<bool> {
        const auto stored = addOrChangeDraw(db, entry, &why);
        if (!stored) {
            return Error{stored.error()};
        }
        outcome = *stored;
        return outcome == EntryOutcome::Added || outcome == EntryOutcome::Changed;
    });
    if (!refresh) {
        return storageError("开奖记录没有存入：" + refresh.error());
    }
    const std::string message(entryMessage(outcome));
    switch (outcome) {
        case EntryOutcome::Added:
        case EntryOutcome::Changed:
            std::cout << message << '\n';
            if (refresh->verified > 0) {
                std::cerr << refresh->line << '\n';
            }
            return kSuccess;
        case EntryOutcome::Invalid:
            return userError(why.empty() ? message : message + "：" + why);
        case EntryOutcome::NotStored:
            break;
    }
    return userError("开奖记录没有存入数据库");
}

}  // namespace

void addAddDrawCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto arguments = std::make_shared<AddDrawArguments>();
    CLI::App* command =
        app.add_subcommand("add-draw", "add a draw, or change the stored draw of its issue");
    command->add_option("issue", arguments->issue, "the issue number")->required();
    command->add_option("date", arguments->date, "the draw date, YYYY-MM-DD")->required();
    static const char* const kReds[] = {"r1", "r2", "r3", "r4", "r5", "r6"};
    for (std::size_t k = 0; k < arguments->reds.size(); ++k) {
        command
            ->add_option(kReds[k], arguments->reds[k],
                         "a red number (in the order drawn, unless --drawn-order is given)")
            ->required();
    }
    command->add_option("blue", arguments->blue, "the blue number")->required();
    command
        ->add_option("--drawn-order", arguments->drawnOrder,
                     "the six reds in the order drawn (出1..出6), e.g. 4,22,16,31,26,1")
        ->delimiter(',')
        ->expected(6)
        ->type_name("N,N,N,N,N,N");
    command->callback([&run, &options, arguments] {
        run = [&options, arguments] { return runAddDraw(options, *arguments); };
    });
}

}  // namespace strikeout::cli
