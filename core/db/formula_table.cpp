#include "core/db/formula_table.h"

#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {

std::vector<std::string> formulaTexts(Database& db) {
    RecordSet records(db);
    std::vector<std::string> formulas;
    if (!records.open("SELECT 公式 FROM gs ORDER BY id")) {
        return formulas;
    }
    for (int i = 0; i < records.rowCount(); ++i) {
        std::string text;
        records.readText(0, text);
        formulas.push_back(std::move(text));
        records.next();
    }
    return formulas;
}

Result<int> insertNewFormulas(Database& db, const std::vector<std::string>& formulas) {
    Transaction transaction(db);
    if (!transaction.active()) {
        return Error{db.lastError()};
    }
    int added = 0;
    for (const std::string& formula : formulas) {
        if (!db.execute("INSERT OR IGNORE INTO gs (公式) VALUES (?)", {formula})) {
            return Error{db.lastError()};
        }
        added += db.lastChanges();
    }
    if (!transaction.commit()) {
        return Error{db.lastError()};
    }
    return added;
}

}  // namespace strikeout
