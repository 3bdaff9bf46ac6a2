#include "core/backtest/starter_database.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/backtest/backtest.h"
#include "core/db/database.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/history/draw_history.h"

namespace strikeout {
namespace {

Result<std::vector<std::string>> readFormulaLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"无法读取 " + path};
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

// A starter formula that is rejected keeps the columns' defaults; that is the library's
// business, not a failure of the new database.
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

// A journal left beside the old file would be read into the new one: fold it into the old file
// first (SQLite does so on opening), and refuse while that cannot be done (the file is in use).
Status settleOldJournal(const std::string& path) {
    if (!holdsContent(path + "-wal") && !holdsContent(path + "-journal")) {
        return success();
    }
    Database::foldJournal(path);
    if (holdsContent(path + "-wal") || holdsContent(path + "-journal")) {
        return Error{path + " 正在使用中（其日志无法并回），不会被替换"};
    }
    return success();
}

// Writes the file's data to the disk; for a folder, its list of names.
Status syncToDisk(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) {
        return Error{path + "：" + std::strerror(errno)};
    }
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) {
        return Error{path + "：" + std::strerror(error)};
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
        made = setMissingSources(db, kBundledSource, readTimeNow());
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
            made = Error{"日志文件 " + partial + suffix + " 未能并回"};
        }
    }
    if (made) {
        made = syncToDisk(partial, false);
    }
    return made;
}

}  // namespace

Status checkReplaceable(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::exists(status)) {
        return success();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Error{path + " 不是普通文件，不会被替换"};
    }
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    if (got != 0 && std::string(header, static_cast<std::size_t>(got)) !=
                        std::string("SQLite format 3\0", 16)) {
        return Error{path + " 不是数据库文件，不会被替换"};
    }
    return success();
}

Result<StarterCounts> createStarterDatabase(const std::string& path, const StarterFiles& files,
                                            bool replace) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !replace) {
        return Error{"文件已经存在：" + path};
    }
    if (auto replaceable = checkReplaceable(path); !replaceable) {
        return Error{replaceable.error()};
    }
    auto draws = readHistoryCsv(files.history);
    if (!draws) {
        return Error{files.history + ": " + draws.error()};
    }
    if (!files.drawnOrder.empty()) {
        auto ordered = readHistoryCsv(files.drawnOrder);
        if (!ordered) {
            return Error{files.drawnOrder + ": " + ordered.error()};
        }
        if (auto attached = attachDrawnOrder(*draws, *ordered); !attached) {
            return Error{files.drawnOrder + ": " + attached.error()};
        }
    }
    auto formulas = readFormulaLines(files.formulas);
    if (!formulas) {
        return Error{formulas.error()};
    }
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return Error{"无法建立文件夹 " + folder.string() + "：" + ec.message()};
        }
    }
    // Built beside the target and renamed over it only when whole, so a failure leaves the old
    // file as it was and nothing else behind.
    const std::string partial = partialPath(path);
    Status done = buildDatabase(partial, *draws, *formulas);
    if (done) {
        done = checkReplaceable(path);
    }
    if (done) {
        done = settleOldJournal(path);
    }
    if (done) {
        std::filesystem::rename(partial, path, ec);
        if (ec) {
            done = Error{ec.message()};
        }
    }
    if (!done) {
        removeBuildFiles(partial);
        return Error{"无法建立 " + path + "：" + done.error()};
    }
    const std::string folder = std::filesystem::absolute(path, ec).parent_path().string();
    if (auto synced = syncToDisk(folder, true); !synced) {
        return Error{"已建立 " + path + "，但无法同步其文件夹：" + synced.error()};
    }
    return StarterCounts{draws->size(), formulas->size()};
}

}  // namespace strikeout
