#include "core/db/transaction.h"

namespace strikeout {
namespace {

// Savepoint names are scoped by nesting, so one name serves every level.
constexpr const char* kSavepoint = "SAVEPOINT strikeout_step";

}  // namespace

Transaction::Transaction(Database& db)
    : db_(db),
      nested_(db.inTransaction()),
      begun_(db_.execute(nested_ ? kSavepoint : "BEGIN IMMEDIATE")) {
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
    if (!db_.inTransaction()) {
        return;
    }
    if (nested_) {
        db_.execute("ROLLBACK TO strikeout_step");
        db_.execute("RELEASE strikeout_step");
    } else {
        db_.execute("ROLLBACK");
    }
}

Status Transaction::commit() {
    if (!active_) {
        return begun_.ok() ? Status(Error{"事务已经结束"}) : begun_;
    }
    Status committed = db_.execute(nested_ ? "RELEASE strikeout_step" : "COMMIT");
    if (committed) {
        active_ = false;
        return committed;
    }
    rollback();
    return committed;
}

ReadTransaction::ReadTransaction(Database& db)
    : db_(db), own_(!db.inTransaction()), begun_(own_ ? db_.execute("BEGIN") : success()) {
    own_ = own_ && begun_.ok();
}

ReadTransaction::~ReadTransaction() {
    if (own_ && db_.inTransaction()) {
        // Nothing was written: ending it only lets go of the state it read.
        db_.execute("COMMIT");
    }
}

}  // namespace strikeout
