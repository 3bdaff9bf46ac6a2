#include "core/db/database.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sqlite3.h>

#include "core/common/file_failure.h"
#include "core/common/os_files.h"
#include "core/common/utf8_path.h"
#include "core/db/failure_text.h"
#include "core/db/migrations.h"
#include "core/db/record_set.h"
#include "core/db/schema.h"
#include "core/db/statement.h"

namespace strikeout {
namespace {

std::atomic<int> gBusyTimeoutMs{5000};

// The system's reason of the connection's last failure, as an errno value.
int systemErrno(sqlite3* handle) {
    return errnoOfSystemFailure(sqlite3_system_errno(handle));
}

// A file: URI naming path, for the open flags that only a URI can carry.
std::string fileUri(const std::string& path) {
    std::error_code ec;
    std::string absolute = utf8FromPath(std::filesystem::absolute(pathFromUtf8(path), ec));
    if (ec) {
        absolute = path;
    }
#ifdef _WIN32
    // file:/C:/folder/name.db
    std::replace(absolute.begin(), absolute.end(), '\\', '/');
    std::string uri = "file:/";
#else
    std::string uri = "file:";
#endif
    for (char c : absolute) {
        if (c == '?' || c == '#' || c == '%') {
            static const char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

bool holdsContent(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(pathFromUtf8(path), ec);
    return !ec && size > 0;
}

// Why a file that exists is no database file to open, or "" when it is a regular file.
std::string notAFileReason(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(pathFromUtf8(path), ec);
    if (!std::filesystem::exists(status)) {
        return "找不到数据库文件：" + path;
    }
    if (std::filesystem::is_directory(status)) {
        return path + " 是文件夹，不是数据库文件";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return path + " 不是普通文件，不是数据库文件";
    }
    return {};
}

// Why the file or its folder cannot be written (a read-only file system, no permission), or "".
std::string notWritableReason(const std::string& path) {
    std::error_code ec;
    const std::string folder =
        utf8FromPath(std::filesystem::absolute(pathFromUtf8(path), ec).parent_path());
    if (const int denial = writeDenial(path); denial != 0) {
        return std::string("文件不能写入（") + systemReason(denial) + "）";
    }
    if (const int denial = writeDenial(folder); denial != 0) {
        return "文件夹 " + folder + " 不能写入（" + systemReason(denial) + "）";
    }
    return {};
}

}  // namespace

Database::~Database() {
    close();
}

void Database::setBusyTimeoutMs(int milliseconds) {
    gBusyTimeoutMs.store(milliseconds);
}

int Database::busyTimeoutMs() {
    return gBusyTimeoutMs.load();
}

void Database::close() {
    game_ = &kShuangseqiu;
    path_.clear();
    if (handle_ != nullptr) {
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

Status Database::closeChecked() {
    if (handle_ == nullptr) {
        return success();
    }
    sqlite3* handle = handle_;
    handle_ = nullptr;
    game_ = &kShuangseqiu;
    path_.clear();
    if (sqlite3_close(handle) != SQLITE_OK) {
        std::string message = failureText(sqlite3_extended_errcode(handle), sqlite3_errmsg(handle),
                                          systemErrno(handle));
        sqlite3_close_v2(handle);
        return Error{message};
    }
    return success();
}

void Database::recordFailure() {
    if (handle_ == nullptr) {
        lastError_ = "没有打开数据库";
        return;
    }
    lastFailureCode_ = sqlite3_extended_errcode(handle_);
    lastSystemFailure_ = systemErrno(handle_);
    lastError_ = failureText(lastFailureCode_, sqlite3_errmsg(handle_), lastSystemFailure_);
}

bool Database::readOnly() const {
    return handle_ == nullptr || sqlite3_db_readonly(handle_, "main") != 0;
}

bool Database::inTransaction() const {
    return handle_ != nullptr && sqlite3_get_autocommit(handle_) == 0;
}

Status Database::openHandle(const std::string& path, int flags) {
    close();
    // Nothing reads SQLite's allocation statistics, so it need not keep them behind a lock at
    // every allocation. Set before the library's first use (once SQLite is set up the call
    // changes nothing).
    static const int kNoAllocationStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)kNoAllocationStatistics;
    sqlite3* handle = nullptr;
    // One thread at a time uses a connection, so SQLite need not lock it for every call.
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        lastFailureCode_ = handle ? sqlite3_extended_errcode(handle) : rc;
        lastSystemFailure_ = handle ? systemErrno(handle) : 0;
        std::string message = handle ? failureText(sqlite3_extended_errcode(handle),
                                                   sqlite3_errmsg(handle), systemErrno(handle))
                                     : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        return Error{message};
    }
    handle_ = handle;
    sqlite3_busy_timeout(handle_, busyTimeoutMs());
    sqlite3_update_hook(handle_, &Database::onRowChanged, this);
    return success();
}

Status Database::open(const std::string& path, Access access) {
    lastFailureCode_ = 0;
    lastSystemFailure_ = 0;
    Status opened = openFile(path, access);
    const int primary = lastFailureCode_ & 0xff;
    // A file that may be written, in a folder that may be written, whose journal files cannot be
    // made: the disk refused them (SQLite names the reason of its last try, read-only).
    const bool companionsRefused = primary == SQLITE_CANTOPEN && access == Access::ReadWrite &&
                                   notAFileReason(path).empty() && notWritableReason(path).empty();
    openFailedWriting_ = !opened && (primary == SQLITE_FULL || primary == SQLITE_IOERR ||
                                     lastSystemFailure_ == ENOSPC || companionsRefused);
    if (opened) {
        path_ = path;
    }
    return opened;
}

Status Database::openFile(const std::string& path, Access access) {
    close();
    std::error_code ec;
    if (const std::string reason = notAFileReason(path); !reason.empty()) {
        return Error{reason};
    }
    // SQLite takes an empty file for an empty database and would write a header into it.
    if (std::filesystem::file_size(pathFromUtf8(path), ec) == 0 && !ec) {
        return Error{path + " 是空文件，不是数据库"};
    }
    if (access != Access::ReadWrite) {
        Status read = openReadOnly(path);
        if (read || access == Access::ReadOnly || olderVersionRefused_ == 0) {
            return read;
        }
        // An older file is brought up to date once, as any write would, then read as it is.
        if (Status upgraded = openFile(path, Access::ReadWrite); !upgraded) {
            return Error{read.error() + "；升级失败：" + upgraded.error()};
        }
        close();
        return openReadOnly(path);
    }
    if (auto opened = openHandle(path, SQLITE_OPEN_READWRITE); !opened) {
        return opened;
    }
    // Checked before anything is written, so a file that is no database stays as it was.
    if (auto counted = execute("SELECT count(*) FROM sqlite_master"); !counted) {
        const bool notADatabase = sqlite3_errcode(handle_) == SQLITE_NOTADB;
        std::string message = counted.error();
        close();
        return Error{notADatabase ? path + " 不是本程序的数据库文件（" + message + "）"
                                  : path + "：" + message};
    }
    if (auto checked = checkSchema(*this); !checked) {
        close();
        return checked;
    }
    // A newer file is refused before the switch to write-ahead mode rewrites its header.
    if (auto version = schemaVersion(*this); !version || *version > latestSchemaVersion()) {
        close();
        return Error{version ? schemaVersionMismatch(*version) : version.error()};
    }
    if (auto journal = execute("PRAGMA journal_mode=WAL"); !journal) {
        const std::string reason = notWritableReason(path);
        close();
        return Error{path + "：" + (reason.empty() ? journal.error() : reason)};
    }
    if (auto migrated = migrate(*this); !migrated) {
        close();
        return migrated;
    }
    if (auto read = readGame(); !read) {
        close();
        return read;
    }
    return success();
}

Status Database::readGame() {
    RecordSet row(*this);
    std::string word;
    if (auto opened = row.open("SELECT word FROM game"); !opened) {
        return Error{opened.error()};
    }
    if (row.rowCount() != 1 || !row.readText(0, word)) {
        return Error{"数据库没有写明它的游戏"};
    }
    const Game* game = gameOfWord(word);
    if (game == nullptr) {
        return Error{"数据库属于本程序不认识的游戏：" + word};
    }
    game_ = game;
    return success();
}

Status Database::openReadOnly(const std::string& path) {
    olderVersionRefused_ = 0;
    // A rollback journal left by an interrupted writer holds the pages as they were: SQLite
    // must put them back before the file can be read, which needs a connection that may write.
    if (holdsContent(path + "-journal")) {
        if (openHandle(path, SQLITE_OPEN_READWRITE)) {
            (void)execute("SELECT count(*) FROM sqlite_master");
        }
        close();
    }
    if (auto opened = openHandle(path, SQLITE_OPEN_READONLY); !opened) {
        return opened;
    }
    if (auto counted = execute("SELECT count(*) FROM sqlite_master"); !counted) {
        const int code = sqlite3_errcode(handle_);
        std::string message = counted.error();
        // A write-ahead file needs its shared-memory index, which cannot be made in a read-only
        // folder or on a full disk. With no journal content to read the file alone is the whole
        // database: read it as unchanging. Never with a journal beside it: the file alone may
        // then hold pages that were never committed.
        const bool noIndex = code == SQLITE_CANTOPEN || code == SQLITE_IOERR ||
                             code == SQLITE_READONLY || code == SQLITE_FULL;
        if (noIndex && holdsContent(path + "-journal")) {
            close();
            return Error{path + "：上次写入没有完成，须先在可写入的位置打开一次才能读取（" +
                         message + "）"};
        }
        bool read = false;
        if (noIndex && !holdsContent(path + "-wal") &&
            openHandle(fileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
            auto counted = execute("SELECT count(*) FROM sqlite_master");
            read = counted.ok();
            message = read ? message : counted.error();
        }
        if (!read) {
            close();
            return Error{path + ": " + message};
        }
    }
    if (auto checked = checkSchema(*this); !checked) {
        close();
        return checked;
    }
    auto version = schemaVersion(*this);
    if (!version) {
        close();
        return Error{version.error()};
    }
    if (*version != latestSchemaVersion()) {
        const int current = *version;
        close();
        olderVersionRefused_ = current < latestSchemaVersion() ? current : 0;
        return Error{schemaVersionMismatch(current)};
    }
    if (auto read = readGame(); !read) {
        close();
        return read;
    }
    return success();
}

Status Database::openExclusive(const std::string& path) {
    if (auto opened = openHandle(path, SQLITE_OPEN_READWRITE); !opened) {
        return opened;
    }
    // In exclusive locking mode the first read takes the file's lock for good; it cannot while
    // another connection holds the file open (a connection to a write-ahead file keeps a shared
    // lock as long as it is open). Leaving write-ahead mode folds the journal into the file.
    // A file in use stays in use: waiting long for it gains nothing.
    sqlite3_busy_timeout(handle_, std::min(busyTimeoutMs(), 1000));
    // A file kept in one piece gives the first read only a shared lock, which a connection in
    // the middle of writing allows: an exclusive transaction takes the exclusive lock, which this
    // locking mode keeps after it ends.
    Status held = execute("PRAGMA locking_mode=EXCLUSIVE");
    for (const char* step : {"SELECT count(*) FROM sqlite_master", "BEGIN EXCLUSIVE", "COMMIT"}) {
        if (held) {
            held = execute(step);
        }
    }
    if (!held &&
        (sqlite3_errcode(handle_) == SQLITE_BUSY || sqlite3_errcode(handle_) == SQLITE_LOCKED)) {
        held = Error{path + "：数据库正被其他程序使用（如 strikeout 窗口），请先关闭它"};
    }
    if (held) {
        held = execute("PRAGMA journal_mode=DELETE");
    }
    if (!held) {
        close();
    } else {
        path_ = path;
    }
    return held;
}

Status Database::create(const std::string& path, const Game& game) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(pathFromUtf8(path), ec))) {
        return Error{"文件已经存在：" + path};
    }
    if (auto opened = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !opened) {
        return opened;
    }
    if (auto journal = execute("PRAGMA journal_mode=WAL"); !journal) {
        close();
        return journal;
    }
    if (auto made = createSchema(*this); !made) {
        close();
        return made;
    }
    if (auto migrated = migrate(*this); !migrated) {
        close();
        return migrated;
    }
    if (auto marked = execute("UPDATE game SET word = ?", {std::string(game.word)}); !marked) {
        close();
        return marked;
    }
    game_ = &game;
    path_ = path;
    return success();
}

Status Database::makeSingleFile() {
    auto statement = prepare(*this, "PRAGMA journal_mode=DELETE", {});
    if (!statement) {
        return Error{lastError_};
    }
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        recordFailure();
        return Error{lastError_};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    const std::string mode = text != nullptr ? text : "";
    // The file's header is rewritten when the statement ends: its failure shows only there.
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        recordFailure();
        return Error{lastError_};
    }
    if (mode != "delete") {
        // The mode stays WAL when the journal could not be folded back.
        lastError_ = "无法把预写日志并回数据库文件";
        return Error{lastError_};
    }
    return success();
}

Status Database::execute(std::string_view sql, const SqlParams& params) {
    if (handle_ == nullptr) {
        lastError_ = "没有打开数据库";
        return Error{lastError_};
    }
    auto statement = prepare(*this, sql, params);
    if (!statement) {
        return Error{lastError_};
    }
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        recordFailure();
        return Error{lastError_};
    }
    return success();
}

void Database::foldJournal(const std::string& path) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(handle, busyTimeoutMs());
        sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    sqlite3_close(handle);
}

int Database::lastChanges() const {
    return handle_ ? sqlite3_changes(handle_) : 0;
}

void Database::onRowChanged(void* self, int, const char*, const char* table, long long) {
    if (std::strcmp(table, "openorder") == 0) {
        static_cast<Database*>(self)->drawsVersion_.fetch_add(1, std::memory_order_acq_rel);
    }
}

}  // namespace strikeout
