#pragma once
// Transaction: begins on construction and rolls back on destruction unless committed.

#include "core/db/database.h"

namespace strikeout {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    bool commit();

private:
    Database& db_;
    bool active_ = false;
};

}  // namespace strikeout
