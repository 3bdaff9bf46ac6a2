#pragma once
// Transaction: begins on construction (taking the write lock at once) and rolls back on
// destruction unless committed. When SQLite has already ended the transaction itself (a full disk,
// an I/O failure), nothing more is rolled back; the statement that failed reported why.

#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // How the transaction began: an error when it could not.
    const Status& begun() const { return begun_; }
    // False when the transaction could not begin or has ended.
    bool active() const { return active_; }
    // Commits; on failure everything is rolled back and the error says why. An error too when
    // the transaction is not active.
    Status commit();
    void rollback();

private:
    Database& db_;
    Status begun_;
    bool active_ = false;
};

}  // namespace strikeout
