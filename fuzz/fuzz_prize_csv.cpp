// The prize-file reader on any bytes, as each game's file: what it accepts are rows with distinct
// issues of the game's digits, a source, and values a draw of the game can have paid; written
// back in the file's format they read as the same rows. What it refuses it explains in a short
// message of printable text naming the line.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/common/utf8_text.h"
#include "core/db/prize_check.h"
#include "core/db/prize_csv.h"

namespace {

using namespace strikeout;

// The rows in the game's file format: the header, then one line a row, unknown values empty.
std::string written(const std::vector<DrawPrizes>& rows, const Game& game) {
    std::string text = prizeCsvHeader(game) + "\n";
    for (const DrawPrizes& row : rows) {
        text += row.issue;
        for (int field : prizeCsvFields(game)) {
            const auto& value = prizeValue(row, field);
            text += "," + (value ? std::to_string(*value) : std::string());
        }
        text += "," + row.source + "\n";
    }
    return text;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void read(std::string_view text, const Game& game) {
    const auto rows = parsePrizeCsv(text, game);
    if (!rows) {
        const std::string& error = rows.error();
        check(error.starts_with("第 ") && error.size() <= 300 && isValidUtf8(error));
        for (char c : error) {
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        }
        return;
    }
    std::set<std::string> issues;
    for (const DrawPrizes& row : *rows) {
        check(issues.insert(row.issue).second &&
              row.issue.size() == static_cast<std::size_t>(game.issueDigits));
        for (char c : row.issue) {
            check(c >= '0' && c <= '9');
        }
        check(!row.source.empty() && row.source.find_first_of(",\n") == std::string::npos);
        check(prizeFaults(row, game).empty());
        for (int field = 0; field < kAllPrizeFields; ++field) {
            const auto& value = prizeValue(row, field);
            check(!value || (*value >= 0 && *value <= kMostMoney));
        }
    }
    const auto again = parsePrizeCsv(written(*rows, game), game);
    check(again && *again == *rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Game* game : kGames) {
        read(text, *game);
    }
    return 0;
}
