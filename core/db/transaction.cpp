#include "core/db/transaction.h"

namespace strikeout {

Transaction::Transaction(Database& db) : db_(db) {
    active_ = db_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (active_) {
        db_.execute("ROLLBACK");
    }
}

bool Transaction::commit() {
    if (!active_) {
        return false;
    }
    active_ = false;
    if (db_.execute("COMMIT")) {
        return true;
    }
    db_.execute("ROLLBACK");
    return false;
}

}  // namespace strikeout
