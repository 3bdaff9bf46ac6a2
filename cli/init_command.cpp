// strikeout-cli init: creates a database file with the draw history and the starter formulas.

#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/common/data_location.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/formula/draw_history.h"

namespace strikeout::cli {
namespace {

struct InitOptions {
    std::string history;   // empty: the bundled history
    std::string formulas;  // empty: the bundled starter formulas
    bool force = false;
};

// The file given on the command line, or the bundled one of that name.
Result<std::string> inputFile(const std::string& given, std::string_view bundledName,
                              const char* option) {
    if (!given.empty()) {
        return given;
    }
    if (auto found = findBundledFile(programFolder(), bundledName)) {
        return found->string();
    }
    return Error{"cannot find the bundled " + std::string(bundledName) + "; give " + option +
                 " FILE"};
}

Result<std::vector<std::string>> readFormulaLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"cannot read " + path};
    }
    std::vector<std::string> formulas;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            formulas.push_back(line);
        }
    }
    return formulas;
}

// A new database starts with real statistics rather than the columns' defaults. A starter
// formula that is rejected keeps the defaults; that is the library's business, not a failure
// of init.
Status verifyStarterFormulas(Database& db) {
    const DrawHistoryPtr history = loadDrawHistory(db);
    auto verified = verifyAll(db, formulaTexts(db), *history);
    if (!verified) {
        return Error{verified.error()};
    }
    return success();
}

void removeDatabaseFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

int runInit(const GlobalOptions& global, const InitOptions& options) {
    const std::string target = databasePath(global);
    std::error_code ec;
    if (std::filesystem::exists(target, ec) && !options.force) {
        return userError(target + " exists already; add --force to replace it");
    }
    auto historyFile = inputFile(options.history, kHistoryFileName, "--history");
    if (!historyFile) {
        return userError(historyFile.error());
    }
    auto formulasFile = inputFile(options.formulas, kStarterFormulasFileName, "--formulas");
    if (!formulasFile) {
        return userError(formulasFile.error());
    }
    auto draws = readHistoryCsv(*historyFile);
    if (!draws) {
        return userError(*historyFile + ": " + draws.error());
    }
    auto formulas = readFormulaLines(*formulasFile);
    if (!formulas) {
        return userError(formulas.error());
    }
    if (const auto folder = std::filesystem::path(target).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return userError("cannot create " + folder.string() + ": " + ec.message());
        }
    }
    // Built beside the target and moved into place at the end, so a failure leaves no file.
    const std::string partial = target + ".partial";
    removeDatabaseFiles(partial);
    {
        Database db;
        Status made = db.create(partial);
        std::vector<Draw> oldestFirst(draws->rbegin(), draws->rend());
        if (made) {
            made = insertDraws(db, oldestFirst);
        }
        if (made) {
            made = setMissingSources(db, kBundledSource, readTimeNow());
        }
        if (made) {
            if (auto added = insertNewFormulas(db, *formulas); !added) {
                made = Error{added.error()};
            }
        }
        if (made) {
            made = verifyStarterFormulas(db);
        }
        if (!made) {
            db.close();
            removeDatabaseFiles(partial);
            return userError(made.error());
        }
    }
    if (options.force) {
        removeDatabaseFiles(target);
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        removeDatabaseFiles(partial);
        return userError("cannot create " + target + ": " + ec.message());
    }
    std::cout << "created " << target << " with " << draws->size() << " draws and "
              << formulas->size() << " verified formulas\n";
    return kSuccess;
}

}  // namespace

void addInitCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto init = std::make_shared<InitOptions>();
    CLI::App* command = app.add_subcommand("init", "create a database with history and formulas");
    command->add_option("--history", init->history, "draw history CSV (default: the bundled one)");
    command->add_option("--formulas", init->formulas,
                        "formula list, one a line (default: the bundled starter formulas)");
    command->add_flag("--force", init->force, "replace an existing file");
    command->callback(
        [&run, &options, init] { run = [&options, init] { return runInit(options, *init); }; });
}

}  // namespace strikeout::cli
