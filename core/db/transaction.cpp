#include "core/db/transaction.h"

namespace strikeout {

Transaction::Transaction(Database& db) : db_(db), begun_(db_.execute("BEGIN IMMEDIATE")) {
    active_ = begun_.ok();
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
        db_.execute("ROLLBACK");
    }
}

Status Transaction::commit() {
    if (!active_) {
        return begun_.ok() ? Status(Error{"事务已经结束"}) : begun_;
    }
    Status committed = db_.execute("COMMIT");
    if (committed) {
        active_ = false;
        return committed;
    }
    rollback();
    return committed;
}

}  // namespace strikeout
