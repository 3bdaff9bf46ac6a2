// The prize-file reader on any bytes: what it accepts are rows with distinct 7-digit issues, a
// source, and values a draw can have paid; written back in the file's format they read as the
// same rows. What it refuses it explains in a short message of printable text naming the line.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/common/utf8_text.h"
#include "core/db/prize_check.h"
#include "core/db/prize_csv.h"

namespace {

using namespace strikeout;

// The rows in the file's format: the header, then one line a row, unknown values empty.
std::string written(const std::vector<DrawPrizes>& rows) {
    std::string text = "issue,sales,pool";
    for (int g = 1; g <= kPrizeGrades; ++g) {
        text += ",count" + std::to_string(g) + ",amount" + std::to_string(g);
    }
    text += ",source\n";
    for (const DrawPrizes& row : rows) {
        text += row.issue;
        for (int field = 0; field < kPrizeFields; ++field) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = parsePrizeCsv(text);
    if (!rows) {
        const std::string& error = rows.error();
        check(error.starts_with("第 ") && error.size() <= 300 && isValidUtf8(error));
        for (char c : error) {
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        }
        return 0;
    }
    std::set<std::string> issues;
    for (const DrawPrizes& row : *rows) {
        check(issues.insert(row.issue).second && row.issue.size() == 7);
        for (char c : row.issue) {
            check(c >= '0' && c <= '9');
        }
        check(!row.source.empty() && row.source.find_first_of(",\n") == std::string::npos);
        check(prizeFaults(row).empty());
        for (int field = 0; field < kPrizeFields; ++field) {
            const auto& value = prizeValue(row, field);
            check(!value || (*value >= 0 && *value <= kMostMoney));
        }
    }
    const auto again = parsePrizeCsv(written(*rows));
    check(again && *again == *rows);
    return 0;
}
