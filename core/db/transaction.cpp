#include "core/db/transaction.h"

#include <string>

namespace strikeout {

Transaction::Transaction(Database& db) : db_(db) {
    active_ = db_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    rollback();
}

void Transaction::rollback() {
    if (!active_) {
        return;
    }
    active_ = false;
    if (db_.inTransaction()) {
        const std::string failure = db_.lastError();
        db_.execute("ROLLBACK");
        db_.setLastError(failure);
    }
}

bool Transaction::commit() {
    if (!active_) {
        return false;
    }
    if (db_.execute("COMMIT")) {
        active_ = false;
        return true;
    }
    rollback();
    return false;
}

}  // namespace strikeout
