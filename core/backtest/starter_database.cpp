#include "core/backtest/starter_database.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/common/file_bytes.h"
#include "core/common/file_failure.h"
#include "core/common/formula_with_kind.h"
#include "core/common/os_files.h"
#include "core/common/os_process.h"
#include "core/common/utf8_path.h"
#include "core/db/database.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/db/prize_csv.h"
#include "core/history/draw_history.h"
#include "core/ledger/ledger_head_copy.h"

namespace strikeout {
namespace {

// One formula a line, each written with its kind ("蓝*2+3 杀尾"; a line without a kind name is
// a number kill). Empty lines and lines whose first character that is not a space is "#" (a note
// for the reader: no formula starts with it) hold no formula.
Result<std::vector<LibraryFormula>> readFormulaLines(const std::string& path) {
    // A library of a million formulas takes some 50 MB.
    constexpr InputFileKind kFormulaLibraryFile{"公式库文件", std::uint64_t{256} << 20};
    auto bytes = readFileBytes(path, kFormulaLibraryFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    std::vector<LibraryFormula> formulas;
    std::istringstream in(std::move(*bytes));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto first = line.find_first_not_of(" \t");
        if (line.empty() || (first != std::string::npos && line[first] == '#')) {
            continue;
        }
        const FormulaWithKind written = splitKindName(line);
        formulas.push_back({std::string(written.formula), written.kind});
    }
    return formulas;
}

// Appends the draws of a second history file, each newer than every draw of the first (their
// issues of one length compare as text); fails naming the first that is not.
Status appendNewerDraws(std::vector<Draw>& draws, std::vector<Draw> newer) {
    std::string newest;
    for (const Draw& draw : draws) {
        newest = std::max(newest, draw.issue);
    }
    for (Draw& draw : newer) {
        if (draw.issue <= newest) {
            return Error{"第 " + draw.issue + " 期不在开奖历史的最新一期 " + newest + " 之后"};
        }
        draws.push_back(std::move(draw));
    }
    return success();
}

// A starter formula that is rejected keeps the columns' defaults; that is the library's
// business, not a failure of the new database.
Status verifyStarterFormulas(Database& db) {
    const auto history = loadDrawHistory(db);
    if (!history) {
        return Error{history.error()};
    }
    auto verified = verifyAll(db, libraryFormulas(db), **history);
    if (!verified) {
        return Error{verified.error()};
    }
    return success();
}

// The files SQLite may make beside a database file.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool holdsContent(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(pathFromUtf8(path), ec);
    return !ec && size > 0;
}

void removeBuildFiles(const std::string& partial) {
    std::error_code ec;
    std::filesystem::remove(pathFromUtf8(partial), ec);
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::remove(pathFromUtf8(partial + suffix), ec);
    }
}

// Keeps every other connection out of the old file until the new one has taken its name: a
// process with the old file open would go on writing into the new one's journal. Any journal of
// the old file is folded into it first, so none is left to be read into the new file.
Status holdOldFile(const std::string& path, Database& hold) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(path), ec))) {
        return success();
    }
    if (auto held = hold.openExclusive(path); !held) {
        return held;
    }
    if (holdsContent(path + "-wal")) {
        return Error{path + " 的日志无法并回，不会被替换"};
    }
    // The connection holding the file alone keeps its spent rollback journal (a hot one was
    // rolled back when it first read): nothing needs it, and it must not sit beside the new file.
    std::filesystem::remove(pathFromUtf8(path + "-journal"), ec);
    return success();
}

// Whether the process that built `partial` (named target.partial-PID-N) has ended.
bool leftByEndedProcess(const std::string& partial, const std::string& prefix) {
    const std::string rest = partial.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos) {
        return false;
    }
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) {
            return false;
        }
        pid = pid * 10 + (rest[i] - '0');
    }
    return processHasEnded(pid);
}

// Removes the half-built files that an interrupted build beside `target` left behind.
void removeAbandonedBuilds(const std::string& target) {
    std::error_code ec;
    const std::filesystem::path targetPath = pathFromUtf8(target);
    const std::filesystem::path folder =
        targetPath.has_parent_path() ? targetPath.parent_path() : std::filesystem::path(".");
    const std::string prefix = utf8FromPath(targetPath.filename()) + ".partial-";
    std::vector<std::string> abandoned;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = utf8FromPath(it->path().filename());
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) {
            continue;
        }
        bool companion = false;
        for (const char* suffix : kCompanionSuffixes) {
            const std::string_view tail(suffix);
            companion =
                companion || (name.size() > tail.size() &&
                              name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
        }
        if (!companion && leftByEndedProcess(name, prefix)) {
            abandoned.push_back(utf8FromPath(folder / it->path().filename()));
        }
    }
    for (const std::string& partial : abandoned) {
        removeBuildFiles(partial);
    }
}

// Writes the file's data to the disk; for a folder, its list of names.
Status syncToDisk(const std::string& path, bool folder) {
    if (const int error = folder ? syncFolderToDisk(path) : syncFileToDisk(path); error != 0) {
        return Error{path + "：" + systemReason(error)};
    }
    return success();
}

// A name beside the target that no other file has.
std::string partialPath(const std::string& target) {
    std::error_code ec;
    for (int attempt = 0;; ++attempt) {
        std::string candidate = target + ".partial-" + std::to_string(currentProcessId()) + "-" +
                                std::to_string(attempt);
        if (!std::filesystem::exists(
                std::filesystem::symlink_status(pathFromUtf8(candidate), ec))) {
            return candidate;
        }
    }
}

// Builds the whole new database in `partial`, closed and in a single file.
Status buildDatabase(const std::string& partial, const std::vector<Draw>& draws,
                     const std::vector<LibraryFormula>& formulas,
                     const std::vector<DrawPrizes>& prizes, const Game& game) {
    Database db;
    Status made = db.create(partial, game);
    std::vector<Draw> oldestFirst(draws.rbegin(), draws.rend());
    if (made) {
        made = insertDraws(db, oldestFirst);
    }
    if (made) {
        made = setMissingSources(db, kBundledSource, readTimeNow());
    }
    if (made) {
        made = storePrizes(db, prizes);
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
        if (made && std::filesystem::exists(pathFromUtf8(partial + suffix))) {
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
    const auto status = std::filesystem::symlink_status(pathFromUtf8(path), ec);
    if (!std::filesystem::exists(status)) {
        return success();
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Error{path + " 不是普通文件，不会被替换"};
    }
    std::ifstream in(pathFromUtf8(path), std::ios::binary);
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
    if (std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(path), ec)) &&
        !replace) {
        return Error{"文件已经存在：" + path};
    }
    if (auto replaceable = checkReplaceable(path); !replaceable) {
        return Error{replaceable.error()};
    }
    const Game& game = *files.game;
    std::vector<DrawPrizes> money;
    auto draws = readHistoryCsv(files.history, game, &money);
    if (!draws) {
        return Error{draws.error()};
    }
    if (!files.newerHistory.empty()) {
        auto newer = readHistoryCsv(files.newerHistory, game, &money);
        if (!newer) {
            return Error{newer.error()};
        }
        if (auto joined = appendNewerDraws(*draws, std::move(*newer)); !joined) {
            return Error{files.newerHistory + "：" + joined.error()};
        }
    }
    if (!files.drawnOrder.empty()) {
        auto ordered = readHistoryCsv(files.drawnOrder, game);
        if (!ordered) {
            return Error{ordered.error()};
        }
        if (auto attached = attachDrawnOrder(*draws, *ordered); !attached) {
            return Error{files.drawnOrder + ": " + attached.error()};
        }
    }
    std::vector<DrawPrizes> prizes;
    if (!files.prizes.empty()) {
        auto read = readPrizeCsv(files.prizes, game);
        if (!read) {
            return Error{read.error()};
        }
        std::set<std::string_view> issues;
        for (const Draw& draw : *draws) {
            issues.insert(draw.issue);
        }
        for (DrawPrizes& row : *read) {
            if (issues.contains(row.issue)) {
                prizes.push_back(std::move(row));
            }
        }
    }
    std::map<std::string, DrawPrizes*> withPrizes;
    for (DrawPrizes& row : prizes) {
        withPrizes.emplace(row.issue, &row);
    }
    std::vector<DrawPrizes> moneyOnly;
    for (DrawPrizes& row : money) {
        if (const auto found = withPrizes.find(row.issue); found != withPrizes.end()) {
            DrawPrizes& paid = *found->second;
            paid.sales = paid.sales ? paid.sales : row.sales;
            paid.pool = paid.pool ? paid.pool : row.pool;
            continue;
        }
        row.source = std::string(kBundledSource);
        moneyOnly.push_back(std::move(row));
    }
    prizes.insert(prizes.end(), std::make_move_iterator(moneyOnly.begin()),
                  std::make_move_iterator(moneyOnly.end()));
    auto formulas = readFormulaLines(files.formulas);
    if (!formulas) {
        return Error{formulas.error()};
    }
    if (const auto folder = pathFromUtf8(path).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return Error{"无法建立文件夹 " + utf8FromPath(folder) + "：" + systemReason(ec)};
        }
    }
    {
        // Refused at once rather than after the build, when the file is in use now.
        Database probe;
        if (auto free = holdOldFile(path, probe); !free) {
            return Error{"无法建立 " + path + "：" + free.error()};
        }
    }
    removeAbandonedBuilds(path);
    // Built beside the target and renamed over it only when whole, so a failure leaves the old
    // file as it was and nothing else behind.
    const std::string partial = partialPath(path);
    Status done = buildDatabase(partial, *draws, *formulas, prizes, game);
    if (done) {
        done = checkReplaceable(path);
    }
    Database hold;
    if (done) {
        done = holdOldFile(path, hold);
    }
    // The new file's ledger starts empty: a copy of the old file's ledger head beside it would
    // take it for the old one emptied. Removed first, so that a crash before the rename leaves
    // the old file with no copy (written afresh when next read) rather than a wrong one.
    if (done) {
        done = forgetLedgerHeadCopy(path);
    }
    if (done) {
#ifdef _WIN32
        // Windows renames nothing over a file that is open, and the hold keeps it open: it ends
        // just before, the file having been found free.
        hold.close();
#endif
        std::filesystem::rename(pathFromUtf8(partial), pathFromUtf8(path), ec);
        if (ec) {
            done = Error{systemReason(ec)};
        }
    }
    hold.close();
    if (!done) {
        removeBuildFiles(partial);
        return Error{"无法建立 " + path + "：" + done.error()};
    }
    const std::string folder =
        utf8FromPath(std::filesystem::absolute(pathFromUtf8(path), ec).parent_path());
    if (auto synced = syncToDisk(folder, true); !synced) {
        return Error{"已建立 " + path + "，但无法同步其文件夹：" + synced.error()};
    }
    return StarterCounts{draws->size(), formulas->size(), prizes.size()};
}

}  // namespace strikeout
