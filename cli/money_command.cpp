// strikeout-cli money: the plays of a file (单式, 复式, 胆拖) bought at each of the newest N draws:
// what their tickets cost and won, the wins of each grade, and what as many random tickets win
// on average.

#include <algorithm>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/ticket_file_option.h"
#include "core/common/json_text.h"
#include "core/common/machine_memory.h"
#include "core/common/number_text.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/prizes/chance_band.h"
#include "core/prizes/money_replay.h"
#include "core/prizes/money_run_limit.h"
#include "core/prizes/play_chance.h"
#include "core/prizes/prize_rules.h"

namespace strikeout::cli {
namespace {

struct MoneyOptions {
    std::string tickets;
    int last = 0;
    bool addOn = false;
    bool json = false;
};

// A game with 追加 adds whether the tickets were bought with it and the draws whose fixed
// grades' pool tier is unknown.
std::string moneyJson(const Game& game, const MoneyReplay& replay, const ChanceBand& band) {
    std::ostringstream out;
    out << "{\"draws\": " << replay.draws << ", \"tickets\": " << replay.tickets
        << ", \"cost\": " << replay.cost << ", \"won\": " << replay.won
        << ", \"unknown_amounts\": " << replay.unknownAmounts << ", \"grades\": [";
    for (int g = 1; g <= replay.grades; ++g) {
        out << (g == 1 ? "" : ", ") << "{\"grade\": " << g << ", \"wins\": " << replay.winsOf(g)
            << ", \"expected_wins\": " << realText(replay.expectedWinsOf(g)) << "}";
    }
    out << "], \"expected_by_chance\": " << realText(replay.expectedByChance)
        << ", \"draws_without_prizes\": " << replay.drawsWithoutPrizes
        << ", \"draws_floating_unknown\": " << replay.drawsFloatingUnknown
        << ", \"draws_paying_grade7\": " << replay.drawsPayingOccasional;
    if (game.addOnPrice > 0) {
        out << ", \"add_on\": " << (replay.addOn ? "true" : "false")
            << ", \"draws_tier_unknown\": " << replay.drawsTierUnknown;
    }
    out << ", \"verdict\": " << jsonString(moneyVerdict(replay)) << ", \"band\": [" << band.low
        << ", " << band.high << "], \"p_value\": " << realText(band.atLeastWon)
        << ", \"band_runs\": " << band.runs << ", \"band_model\": \"" << chanceBandModel(band)
        << "\", \"band_verdict\": " << jsonString(chanceBandText(band)) << "}\n";
    return out.str();
}

std::string moneyLines(const Game& game, const MoneyReplay& replay, const ChanceBand& band) {
    std::ostringstream out;
    out << replay.tickets << " 注" << (replay.addOn ? "（追加）" : "") << " × " << replay.draws
        << " 期\n";
    for (int g = 1; g <= replay.grades; ++g) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.4f", replay.expectedWinsOf(g));
        out << gradeName(game, g) << "  中 " << replay.winsOf(g) << " 注  随机平均 " << expected
            << " 注\n";
    }
    out << moneyReplayNotes(game, replay);
    out << moneyVerdict(replay) << '\n';
    out << chanceBandText(band) << '\n';
    return out.str();
}

int runMoney(const GlobalOptions& global, const MoneyOptions& options) {
    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    const Game& game = db.game();
    if (!addOnFits(game, options.addOn)) {
        return kUsageError;
    }
    const auto plays = readPlaysOrTell(options.tickets, game);
    if (!plays) {
        return kUserError;
    }
    // One draw more than replayed: its pool is the pool before the oldest one replayed.
    auto draws = readDraws(db, options.last + 1);
    if (!draws) {
        return userError(draws.error());
    }
    if (draws->empty()) {
        return userError("数据库里没有开奖记录");
    }
    const std::span<const Draw> replayed(draws->data(),
                                         std::min(draws->size(), std::size_t(options.last)));
    if (const Draw* without = firstDrawWithoutRule(game, replayed)) {
        return userError("第 " + without->issue + " 期：" + noPrizeRuleText());
    }
    auto prizes = readAllPrizes(db);
    if (!prizes) {
        return userError(prizes.error());
    }
    if (const auto refusal =
            moneyRunRefusal(game, *plays, replayed.size(), availableMemoryBytes())) {
        return userError(*refusal);
    }
    const MoneyReplay replay =
        replayPlays(DrawPayouts(game, *prizes, *draws), *plays, replayed, options.addOn);
    ChanceBand band =
        playsBand(DrawPayouts(game, *prizes, *draws), *plays, replayed, options.addOn, replay.won);
    band.unknownAmounts = replay.unknownAmounts;
    std::cout << (options.json ? moneyJson(game, replay, band) : moneyLines(game, replay, band));
    return kSuccess;
}

}  // namespace

void addMoneyCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto money = std::make_shared<MoneyOptions>();
    CLI::App* command = app.add_subcommand(
        "money", "the tickets of a file bought at each of the newest N draws: cost, won, chance");
    addTicketFileOption(command, money->tickets);
    command->add_option("--last", money->last, "how many of the newest draws")
        ->required()
        ->check(wholeNumberFrom(1));
    addAddOnOption(command, money->addOn);
    command->add_flag("--json", money->json, "one JSON object");
    command->callback(
        [&run, &options, money] { run = [&options, money] { return runMoney(options, *money); }; });
}

}  // namespace strikeout::cli
