#pragma once
// Database: the one SQLite connection of the program. Every statement takes bound parameters;
// no value is ever spliced into SQL text.
//
// A Database starts closed. open() never creates a file; create() makes a new file with the
// schema. While closed, every operation fails with an error. One thread at a time may
// use a Database; the desktop program reaches it only from its job runner's worker thread.
//
// A failed open leaves the file as it was. A read-only open writes nothing, so a command that only
// reads still works in a read-only folder or on a full disk. A connection waits a bounded time
// (busyTimeoutMs) for another connection's lock before its statement fails.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/sql_value.h"

struct sqlite3;

namespace strikeout {

// ReadOnly never writes. ReadAfterUpgrade reads as ReadOnly does, but first brings a file of an
// older schema version up to date (a write, in one transaction) when the file may be written.
enum class Access { ReadWrite, ReadOnly, ReadAfterUpgrade };

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (write-ahead journal). Fails on a missing or empty file, a
    // file that is not a database, or one without the draw and formula tables; a file of a newer
    // schema version is refused before anything is written. ReadOnly never writes: it runs no
    // schema step and fails clearly on a file of another schema version, and on a file that an
    // interrupted writer left half written that it cannot roll back.
    Status open(const std::string& path, Access access = Access::ReadWrite);
    // Whether the last open() that failed did so in the storage: the file is there, can be read
    // and the user may write it and its folder, but opening it for writing failed (a full disk, a
    // failed read or write of the disk, a journal beside it that could not be made). False after
    // an open() that succeeded, and for a file that is missing, no database, of another version,
    // in use, or that the user may not read or write.
    bool openFailedInStorage() const { return openFailedInStorage_; }
    // Opens an existing file for this connection alone, to replace it: fails with
    // "数据库正被其他程序使用…" while another connection has it open (waiting busyTimeoutMs() at
    // most), folds any journal into the file and keeps every other connection out until close.
    // Checks no schema.
    Status openExclusive(const std::string& path);
    // Creates a new file at path with both tables, holding `game`; fails if the file exists.
    Status create(const std::string& path, const Game& game = kShuangseqiu);
    // Leaves the file whole in itself: the write-ahead journal is folded back and switched off,
    // so the file can be copied or renamed once closed.
    Status makeSingleFile();
    // Closes, reporting a close that fails; close() ignores that.
    Status closeChecked();
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    // The game the open file holds (the first game while closed).
    const Game& game() const { return *game_; }

    // Runs a statement that returns no rows; an error when closed or rejected.
    Status execute(std::string_view sql, const SqlParams& params = {});

    // Raised on every insert, update or delete of a row of openorder, so cached copies of the
    // draws know when to rebuild.
    std::uint64_t drawsVersion() const { return drawsVersion_.load(std::memory_order_acquire); }
    // Raises drawsVersion() by hand, when another connection to the same file changed the draws.
    void noteDrawsChangedElsewhere() { drawsVersion_.fetch_add(1, std::memory_order_acq_rel); }

    // Rows changed by the last execute().
    int lastChanges() const;
    // True while a transaction is open on this connection.
    bool inTransaction() const;

    // How long a statement waits for another connection's lock (all connections opened later).
    static void setBusyTimeoutMs(int milliseconds);
    static int busyTimeoutMs();

    // Folds a write-ahead journal left beside the database file at `path` back into the file
    // (SQLite does so on opening), waiting busyTimeoutMs() at most. Best effort: a file in use
    // keeps its journal, which the caller sees by the journal's size.
    static void foldJournal(const std::string& path);

private:
    // The statements of core/db reach the connection and its last failure through here
    // (statement.h, private to core/db).
    friend struct DatabaseAccess;

    // Records the failure SQLite reports for the last call on this connection.
    void recordFailure();

    Status openHandle(const std::string& path, int flags);
    Status openReadOnly(const std::string& path);
    // Reads the file's game into game_; fails on a game this program does not know.
    Status readGame();
    // The file's schema version when the last openReadOnly refused it as older; 0 otherwise.
    int olderVersionRefused_ = 0;
    // Whether a failure recorded since open() began was the storage's (isStorageFailure).
    bool storageFailed_ = false;
    bool openFailedInStorage_ = false;
    // open() itself, before its failure is told apart.
    Status openFile(const std::string& path, Access access);
    static void onRowChanged(void* self, int op, const char* dbName, const char* table,
                             long long rowid);

    sqlite3* handle_ = nullptr;
    const Game* game_ = &kShuangseqiu;
    std::string lastError_;
    std::atomic<std::uint64_t> drawsVersion_{0};
};

}  // namespace strikeout
