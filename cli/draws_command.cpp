// strikeout-cli draws: the stored draws as CSV lines, newest first, each with the game's front
// and back numbers (six reds and the blue; 大乐透's five and two); with --with-drawn-order the
// back numbers are followed by 出1..出6 (出1..出5 for 大乐透; empty fields for a draw stored
// without its drawn order), and
// with --with-source each line gives the draw's source and read time (both empty when
// unknown); with --with-prizes each line ends with what the draw paid: sales, pool, then count
// and amount of grades 1..7 (16 fields, each empty when unknown; all empty for a draw without
// prize data); 大乐透: of grades 1..9 (8 and 9 empty from 26014 on, when the rule has seven),
// then count and amount of 追加 of grades 1 and 2 (24 fields).

#include <algorithm>
#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"

namespace strikeout::cli {
namespace {

struct DrawsOptions {
    int last = 10;
    bool all = false;
    bool withSource = false;
    bool withDrawnOrder = false;
    bool withPrizes = false;
};

void printValue(const std::optional<std::int64_t>& value) {
    std::cout << ',';
    if (value) {
        std::cout << *value;
    }
}

// The grades of the game's rule of the most, and 追加 where the game has it.
void printPrizes(const Game& game, const DrawPrizes* prizes) {
    const DrawPrizes none;
    const DrawPrizes& shown = prizes != nullptr ? *prizes : none;
    printValue(shown.sales);
    printValue(shown.pool);
    int grades = 0;
    for (const PrizeRule& rule : game.prizeRules) {
        grades = std::max(grades, rule.grades);
    }
    for (int g = 1; g <= grades; ++g) {
        printValue(shown.grade(g).count);
        printValue(shown.grade(g).amount);
    }
    if (game.addOnPrice > 0) {
        for (const GradePrize& addOn : shown.addOn) {
            printValue(addOn.count);
            printValue(addOn.amount);
        }
    }
}

int runDraws(const GlobalOptions& global, const DrawsOptions& options) {
    if (options.last < 0) {
        return userError("--last 不能是负数");
    }
    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    auto draws = readDraws(db, options.all ? std::nullopt : std::optional<int>(options.last));
    if (!draws) {
        return userError(draws.error());
    }
    const auto sources =
        options.withSource ? readDrawSources(db) : std::map<std::string, DrawProvenance>();
    std::map<std::string, DrawPrizes> prizes;
    if (options.withPrizes) {
        auto read = readAllPrizes(db);
        if (!read) {
            return userError(read.error());
        }
        prizes = std::move(*read);
    }
    const auto reds = static_cast<std::size_t>(db.game().redsDrawn);
    for (const Draw& draw : *draws) {
        std::cout << draw.issue << ',' << draw.date;
        for (std::size_t k = 0; k < reds; ++k) {
            std::cout << ',' << draw.reds[k];
        }
        std::cout << ',' << draw.blue;
        if (db.game().bluesDrawn > 1) {
            std::cout << ',' << draw.blue2;
        }
        if (options.withDrawnOrder) {
            for (std::size_t k = 0; k < reds; ++k) {
                std::cout << ',';
                if (draw.drawnOrder) {
                    std::cout << (*draw.drawnOrder)[k];
                }
            }
        }
        if (options.withSource) {
            auto source = sources.find(draw.issue);
            if (source != sources.end()) {
                std::cout << ',' << source->second.source << ',' << source->second.readAt;
            } else {
                std::cout << ",,";
            }
        }
        if (options.withPrizes) {
            const auto found = prizes.find(draw.issue);
            printPrizes(db.game(), found != prizes.end() ? &found->second : nullptr);
        }
        std::cout << '\n';
    }
    return kSuccess;
}

}  // namespace

void addDrawsCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto draws = std::make_shared<DrawsOptions>();
    CLI::App* command = app.add_subcommand("draws", "list stored draws, newest first");
    auto* last = command->add_option("--last", draws->last, "how many draws")
                     ->check(wholeNumberFrom(0))
                     ->capture_default_str();
    auto* all = command->add_flag("--all", draws->all, "every draw (instead of --last)");
    last->excludes(all);
    command->add_flag("--with-drawn-order", draws->withDrawnOrder,
                      "add 出1..出6, the reds in the order drawn (empty when not stored)");
    command->add_flag("--with-source", draws->withSource,
                      "add where each draw came from and when it was read");
    command->add_flag("--with-prizes", draws->withPrizes,
                      "add what each draw paid: sales, pool, count and amount of grades 1-7 "
                      "(empty when unknown)");
    command->callback(
        [&run, &options, draws] { run = [&options, draws] { return runDraws(options, *draws); }; });
}

}  // namespace strikeout::cli
