#pragma once
// A real SQLite database file in a fresh temporary folder, removed at the end of the test.

#include <filesystem>
#include <string>
#include <vector>

#include "core/db/database.h"
#include "core/db/draw.h"

namespace strikeout::testing {

class TempDatabase {
public:
    // Creates the file of `game` with both tables and, newest first as listed, the given draws.
    explicit TempDatabase(const std::vector<Draw>& draws = {}, const Game& game = kShuangseqiu);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    Database& db() { return db_; }
    std::string path() const { return (folder_ / "Database1.db").string(); }
    std::filesystem::path folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    Database db_;
};

// A fresh empty temporary folder (removed by the caller).
std::filesystem::path makeTempFolder();

// Every byte of the file at `path`; empty when it cannot be read.
std::string fileContents(const std::filesystem::path& path);

// Draws with issues first, first+1, ... (listed newest first) and simple distinct numbers.
std::vector<Draw> sampleDraws(int count, int firstIssue = 2020001);

// The real history bundled with the program, newest first.
std::vector<Draw> realHistory();
// The real 大乐透 history bundled with the program, newest first.
std::vector<Draw> realDaletouHistory();
// The same, each draw with its drawn order (出1..出6) from the bundled drawn-order file.
std::vector<Draw> realHistoryWithDrawnOrder();

}  // namespace strikeout::testing
