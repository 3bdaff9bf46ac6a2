#pragma once
// Transaction: begins on construction (taking the write lock at once) and rolls back on
// destruction unless committed. When SQLite has already ended the transaction itself (a full disk,
// an I/O failure), nothing more is rolled back; the statement that failed reported why.
//
// Begun while the connection is already inside a transaction, it is a savepoint of that one:
// its commit keeps its work for the outer transaction to commit or roll back with the rest, and
// its rollback undoes its own work only. So a step that writes in a transaction of its own can
// also run as part of a larger one (new draws and the statistics they change, say).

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
    // Commits (releases the savepoint); on failure everything it did is rolled back and the
    // error says why. An error too when the transaction is not active.
    Status commit();
    void rollback();

private:
    Database& db_;
    bool nested_ = false;
    Status begun_;
    bool active_ = false;
};

// ReadTransaction: the statements run while it lives read one committed state of the file,
// whatever other connections commit meanwhile (a deferred transaction: the state is the one of
// its first read, and no lock is taken that would keep a writer waiting). Works on a read-only
// connection; inside a transaction of the caller's it adds nothing, that one already reads one
// state. Ends on destruction.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // How the transaction began: an error when it could not.
    const Status& begun() const { return begun_; }

private:
    Database& db_;
    bool own_ = false;
    Status begun_;
};

}  // namespace strikeout
