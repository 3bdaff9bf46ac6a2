// strikeout-cli init: creates a database file with the draw history and the starter formulas.

#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/starter_database.h"
#include "core/common/data_location.h"
#include "core/common/file_failure.h"
#include "core/common/utf8_path.h"
#include "core/ledger/ledger_store.h"

namespace strikeout::cli {
namespace {

struct InitOptions {
    std::string history;     // empty: the bundled history
    std::string drawnOrder;  // empty: the bundled drawn order, with the bundled history
    std::string formulas;    // empty: the bundled starter formulas
    std::string prizes;      // empty: the bundled prize history, with the bundled history
    bool noDrawnOrder = false;
    bool noPrizes = false;
    bool force = false;
    bool dropLedger = false;
};

// The file given on the command line, or the bundled one of that name.
Result<std::string> inputFile(const std::string& given, std::string_view bundledName,
                              const char* option) {
    if (!given.empty()) {
        return given;
    }
    if (auto found = findBundledFile(programFolder(), bundledName)) {
        return utf8FromPath(*found);
    }
    return Error{"找不到随程序附带的 " + std::string(bundledName) + "，请用 " + option +
                 " FILE 指定"};
}

int runInit(const GlobalOptions& global, const InitOptions& options) {
    const std::string target = databasePath(global);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(target), ec)) &&
        !options.force) {
        return userError(target + " 已经存在；加 --force 才会替换");
    }
    // The player's own record is not rebuilt from anything: it goes only when asked for.
    if (const std::int64_t rows = ledgerRowsInFile(target); rows > 0 && !options.dropLedger) {
        std::cerr << "strikeout-cli: " << target << " 里有我的投注 " << rows
                  << " 条记录；加 --drop-ledger 才会连同它们一起替换\n"
                  << kSeeHelp << '\n';
        return kUsageError;
    }
    const Game& game = chosenGame(global);
    auto historyFile = inputFile(options.history, game.historyFile, "--history");
    if (!historyFile) {
        return userError(historyFile.error());
    }
    auto formulasFile = inputFile(options.formulas, game.starterFile, "--formulas");
    if (!formulasFile) {
        return userError(formulasFile.error());
    }
    if (const auto folder = pathFromUtf8(target).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return userError("无法创建文件夹 " + utf8FromPath(folder) + "：" + systemReason(ec));
        }
    }
    // The bundled drawn order belongs to the bundled history; another history brings its own.
    std::string drawnOrderFile;
    const bool bundledOrder = options.history.empty() && !game.drawnOrderFile.empty();
    if (!options.noDrawnOrder && (bundledOrder || !options.drawnOrder.empty())) {
        auto found = inputFile(options.drawnOrder, game.drawnOrderFile, "--drawn-order");
        if (!found) {
            return userError(found.error());
        }
        drawnOrderFile = *found;
    }
    // So do the draws after it, bundled in a file of their own.
    std::string newerFile;
    if (options.history.empty() && !game.newerHistoryFile.empty()) {
        auto found = inputFile({}, game.newerHistoryFile, "--history");
        if (!found) {
            return userError(found.error());
        }
        newerFile = *found;
    }
    // So do the bundled prizes, taken when they are there: stored for the draws of the history
    // that have them.
    std::string prizesFile = options.prizes;
    if (!options.noPrizes && options.history.empty() && prizesFile.empty() &&
        !game.prizesFile.empty()) {
        if (auto found = findBundledFile(programFolder(), game.prizesFile)) {
            prizesFile = utf8FromPath(*found);
        }
    }
    auto made = createStarterDatabase(
        target, {*historyFile, *formulasFile, drawnOrderFile, prizesFile, &game, newerFile},
        options.force);
    if (!made) {
        return userError(made.error());
    }
    std::cout << "已创建 " << target << "：开奖记录 " << made->draws << " 期，已验证公式 "
              << made->formulas << " 个\n";
    return kSuccess;
}

}  // namespace

void addInitCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto init = std::make_shared<InitOptions>();
    CLI::App* command = app.add_subcommand("init", "create a database with history and formulas");
    command->add_option("--history", init->history, "draw history CSV (default: the bundled one)");
    auto* order = command->add_option(
        "--drawn-order", init->drawnOrder,
        "the same draws with the reds in the order drawn (default: the bundled one, "
        "with the bundled history)");
    command->add_flag("--no-drawn-order", init->noDrawnOrder, "store no drawn order")
        ->excludes(order);
    command->add_option("--formulas", init->formulas,
                        "formula list, one a line; a tail kill or a pick has its kind after it, "
                        "\"蓝*2+3 杀尾\" (default: the bundled starter formulas)");
    auto* prizes = command->add_option(
        "--prizes", init->prizes,
        "what each draw paid, stored for the draws of the history (default: the bundled prize "
        "history, with the bundled history)");
    command->add_flag("--no-prizes", init->noPrizes, "store no prizes")->excludes(prizes);
    auto* force = command->add_flag("--force", init->force, "replace an existing file");
    command
        ->add_flag("--drop-ledger", init->dropLedger,
                   "with --force: replace a file that holds 我的投注 too, dropping the plays")
        ->needs(force);
    for (const char* file : {"--history", "--drawn-order", "--formulas", "--prizes"}) {
        command->get_option(file)->type_name("FILE");
    }
    command->callback(
        [&run, &options, init] { run = [&options, init] { return runInit(options, *init); }; });
}

}  // namespace strikeout::cli
