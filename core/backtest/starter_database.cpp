#include "core/backtest/starter_database.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/db/database.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/formula_table.h"
#include "core/db/history_csv.h"
#include "core/formula/draw_history.h"

namespace strikeout {
namespace {

Result<std::vector<std::string>> readFormulaLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"无法读取 " + path};
    }
    std::vector<std::string> formulas;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            formulas.push_back(line);
        }
    }
    return formulas;
}

// A starter formula that is rejected keeps the columns' defaults; that is the library's
// business, not a failure of the new database.
Status verifyStarterFormulas(Database& db) {
    const DrawHistoryPtr history = loadDrawHistory(db);
    auto verified = verifyAll(db, formulaTexts(db), *history);
    if (!verified) {
        return Error{verified.error()};
    }
    return success();
}

void removeDatabaseFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix, ec);
    }
}

}  // namespace

Result<StarterCounts> createStarterDatabase(const std::string& path, const StarterFiles& files,
                                            bool replace) {
    auto draws = readHistoryCsv(files.history);
    if (!draws) {
        return Error{files.history + ": " + draws.error()};
    }
    if (!files.drawnOrder.empty()) {
        auto ordered = readHistoryCsv(files.drawnOrder);
        if (!ordered) {
            return Error{files.drawnOrder + ": " + ordered.error()};
        }
        if (auto attached = attachDrawnOrder(*draws, *ordered); !attached) {
            return Error{files.drawnOrder + ": " + attached.error()};
        }
    }
    auto formulas = readFormulaLines(files.formulas);
    if (!formulas) {
        return Error{formulas.error()};
    }
    std::error_code ec;
    if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return Error{"无法建立文件夹 " + folder.string() + "：" + ec.message()};
        }
    }
    const std::string partial = path + ".partial";
    removeDatabaseFiles(partial);
    {
        Database db;
        Status made = db.create(partial);
        std::vector<Draw> oldestFirst(draws->rbegin(), draws->rend());
        if (made) {
            made = insertDraws(db, oldestFirst);
        }
        if (made) {
            made = setMissingSources(db, kBundledSource, readTimeNow());
        }
        if (made) {
            if (auto added = insertNewFormulas(db, *formulas); !added) {
                made = Error{added.error()};
            }
        }
        if (made) {
            made = verifyStarterFormulas(db);
        }
        if (!made) {
            db.close();
            removeDatabaseFiles(partial);
            return Error{made.error()};
        }
    }
    if (replace) {
        removeDatabaseFiles(path);
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        removeDatabaseFiles(partial);
        return Error{"无法建立 " + path + "：" + ec.message()};
    }
    return StarterCounts{draws->size(), formulas->size()};
}

}  // namespace strikeout
