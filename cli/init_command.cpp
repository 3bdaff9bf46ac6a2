// strikeout-cli init: creates a database file with the draw history and the starter formulas.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "cli/commands.h"
#include "core/backtest/backtest.h"
#include "core/common/data_location.h"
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

// The files SQLite may make beside a database file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool holdsContent(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

void removeBuildFiles(const std::string& partial) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::remove(partial + suffix, ec);
    }
}

// Only a regular file that holds an SQLite database, or nothing at all, is ever replaced: never a
// folder, a link or a file this program did not write.
Status checkReplaceable(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(status)) {
        return success();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Error{path + " is not a regular file; it is left alone"};
    }
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    if (got != 0 && std::string(header, static_cast<std::size_t>(got)) !=
                        std::string("SQLite format 3\0", 16)) {
        return Error{path + " is not a database file; it is left alone"};
    }
    return success();
}

// A journal left beside the old file would be read into the new one: fold it into the old file
// first (SQLite does so on opening), and refuse while that cannot be done (the file is in use).
Status settleOldJournal(const std::string& path) {
    const bool pending = holdsContent(path + "-wal") || holdsContent(path + "-journal");
    if (!pending) {
        return success();
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, Database::busyTimeoutMs());
        sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    sqlite3_close(handle);
    if (holdsContent(path + "-wal") || holdsContent(path + "-journal")) {
        return Error{path + " is in use (its journal could not be folded back); it is left alone"};
    }
    return success();
}

// Writes the file's data to the disk; for a folder, its list of names.
Status syncToDisk(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) {
        return Error{path + ": " + std::strerror(errno)};
    }
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) {
        return Error{path + ": " + std::strerror(error)};
    }
    return success();
}

// A name beside the target that no other file has.
std::string partialPath(const std::string& target) {
    std::error_code ec;
    for (int attempt = 0;; ++attempt) {
        std::string candidate =
            target + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            return candidate;
        }
    }
}

// Builds the whole new database in `partial`, closed and in a single file.
Status buildDatabase(const std::string& partial, const std::vector<Draw>& draws,
                     const std::vector<std::string>& formulas) {
    Database db;
    Status made = db.create(partial);
    std::vector<Draw> oldestFirst(draws.rbegin(), draws.rend());
    if (made) {
        made = insertDraws(db, oldestFirst);
    }
    if (made) {
        if (auto added = insertNewFormulas(db, formulas); !added) {
            made = Error{added.error()};
        }
    }
    if (made) {
        made = verifyStarterFormulas(db);
    }
    if (made) {
        made = db.makeSingleFile();
    }
    if (made) {
        made = db.closeChecked();
    }
    db.close();
    for (const char* suffix : kCompanionSuffixes) {
        if (made && std::filesystem::exists(partial + suffix)) {
            made = Error{"the journal " + partial + suffix + " was left behind"};
        }
    }
    if (made) {
        made = syncToDisk(partial, false);
    }
    return made;
}

int runInit(const GlobalOptions& global, const InitOptions& options) {
    const std::string target = databasePath(global);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)) && !options.force) {
        return userError(target + " exists already; add --force to replace it");
    }
    if (auto replaceable = checkReplaceable(target); !replaceable) {
        return userError(replaceable.error());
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
    // Built beside the target and renamed over it only when whole, so a failure leaves the old
    // file as it was and nothing else behind.
    const std::string partial = partialPath(target);
    Status done = buildDatabase(partial, *draws, *formulas);
    if (done) {
        done = checkReplaceable(target);
    }
    if (done) {
        done = settleOldJournal(target);
    }
    if (done) {
        std::filesystem::rename(partial, target, ec);
        if (ec) {
            done = Error{ec.message()};
        }
    }
    if (!done) {
        removeBuildFiles(partial);
        return userError("cannot create " + target + ": " + done.error());
    }
    const std::string folder = std::filesystem::absolute(target, ec).parent_path().string();
    if (auto synced = syncToDisk(folder, true); !synced) {
        return userError("created " + target + " but could not sync its folder: " + synced.error());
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
