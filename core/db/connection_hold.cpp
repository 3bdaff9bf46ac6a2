#include "core/db/connection_hold.h"

#include "core/db/statement.h"

namespace strikeout {

ConnectionHold::ConnectionHold(Database& db)
    : mutex_(db.isOpen() ? sqlite3_db_mutex(DatabaseAccess::handle(db)) : nullptr) {
    sqlite3_mutex_enter(mutex_);
}

ConnectionHold::~ConnectionHold() {
    sqlite3_mutex_leave(mutex_);
}

}  // namespace strikeout
