#pragma once
// Transaction: begins on construction (taking the write lock at once) and rolls back on
// destruction unless committed. When SQLite has already ended the transaction itself (a full disk,
// an I/O failure), nothing more is rolled back and the failure that ended it stays the one
// reported by Database::lastError().

#include "core/db/database.h"

namespace strikeout {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not begin (see Database::lastError()) or has ended.
    bool active() const { return active_; }
    // False, with everything rolled back, when the commit fails.
    bool commit();
    void rollback();

private:
    Database& db_;
    bool active_ = false;
};

}  // namespace strikeout
