#pragma once
// Database: the one SQLite connection of the program. Every statement takes bound parameters;
// no value is ever spliced into SQL text.
//
// A Database starts closed. open() never creates a file; create() makes a new file with the
// schema. While closed, every operation fails (execute returns false). One thread at a time may
// use a Database; the desktop program reaches it only from its job runner's worker thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/db/sql_value.h"

struct sqlite3;

namespace strikeout {

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (write-ahead journal). Fails on a missing file, a file
    // that is not a database, or one without the draw and formula tables.
    Status open(const std::string& path);
    // Creates a new file at path with both tables; fails if the file exists.
    Status create(const std::string& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Runs a statement that returns no rows. False when closed or rejected (see lastError()).
    bool execute(std::string_view sql, const SqlParams& params = {});

    // Raised on every insert, update or delete of a row of openorder, so cached copies of the
    // draws know when to rebuild.
    std::uint64_t drawsVersion() const { return drawsVersion_.load(std::memory_order_acquire); }
    // Raises drawsVersion() by hand, when another connection to the same file changed the draws.
    void noteDrawsChangedElsewhere() { drawsVersion_.fetch_add(1, std::memory_order_acq_rel); }

    // Rows changed by the last execute().
    int lastChanges() const;
    const std::string& lastError() const { return lastError_; }
    sqlite3* handle() const { return handle_; }

    // Internal: records the message of a failed statement.
    void setLastError(std::string message) { lastError_ = std::move(message); }

private:
    Status openHandle(const std::string& path, int flags);
    static void onRowChanged(void* self, int op, const char* dbName, const char* table,
                             long long rowid);

    sqlite3* handle_ = nullptr;
    std::string lastError_;
    std::atomic<std::uint64_t> drawsVersion_{0};
};

}  // namespace strikeout
