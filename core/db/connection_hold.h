#pragma once
// ConnectionHold: holds the connection's own lock for a batch of statements on this thread, so
// each statement inside takes it again at no cost. Used on the thread that owns the Database.

#include "core/db/database.h"

struct sqlite3_mutex;

namespace strikeout {

class ConnectionHold {
public:
    explicit ConnectionHold(Database& db);
    ~ConnectionHold();
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    sqlite3_mutex* mutex_;
};

}  // namespace strikeout
