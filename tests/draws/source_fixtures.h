#pragma once
// The real answers of the results sources kept under tests/fixtures/sources, and the bundled
// history to hold their draws against.

#include <map>
#include <string>
#include <tuple>

#include "core/common/gbk.h"
#include "core/db/draw.h"
#include "tests/draws/results_server.h"
#include "tests/support/temp_database.h"

namespace strikeout::testing {

inline std::string sourceFixture(const std::string& name) {
    return fixtureFile("sources/" + name);
}

inline const std::string k17500Dash = "17500/ssq_asc_2023038_dash_placeholders.txt";
inline const std::string k17500Tail = "17500/ssq_asc_2026_31_fields_tail.txt";
inline const std::string k17500Prizes = "17500/ssq_asc_2003001_2024078_prizes.txt";
inline const std::string kCwlAll = "cwl/findDrawNotice_all_2013001_2026013_bom.json";
inline const std::string kCwlPlain = "cwl/findDrawNotice_ssq_100_2026-01-18.json";
inline const std::string kCwlBom = "cwl/findDrawNotice_ssq_100_2026-01-29_bom.json";
inline const std::string kCwlUnderscore = "cwl/findDrawNotice_processed_sales_underscore.json";
inline const std::string kCwlBlocked = "cwl/blocked_302_nginx.html";
inline const std::string k500Table = "500/history_26046_26053.html";
inline const std::string kZhcwData = "zhcw/client_json_data_array_reserialized.json";

// The real zhcw data array inside the answer's documented wrapper.
inline std::string zhcwAnswer(const std::string& resCode = "000000") {
    return R"({"resCode":")" + resCode + R"(","pageNum":1,"total":30,"pages":1,"data":)" +
           sourceFixture(kZhcwData) + "}";
}

// The line of `issue` in a 17500 file (not its first line).
inline std::string lineOf(const std::string& file, const std::string& issue) {
    std::size_t start = file.find("\n" + issue + " ") + 1;
    return file.substr(start, file.find('\n', start) - start);
}

// The line of `issue` with its blue (the ninth field) changed to another number.
inline std::string otherBlue(const std::string& file, const std::string& issue) {
    std::string line = lineOf(file, issue);
    std::size_t blue = 0;
    for (int field = 0; field < 8; ++field) {
        blue = line.find(' ', blue) + 1;
    }
    int number = std::stoi(line.substr(blue, 2)) % 16 + 1;
    line.replace(blue, 2, (number < 10 ? "0" : "") + std::to_string(number));
    return line;
}

// The file with field `index` (0: the issue; 15 on: the money fields) of the line of `issue` set
// to `text`.
inline std::string withField(std::string file, const std::string& issue, int index,
                             const std::string& text) {
    std::size_t start = file.find("\n" + issue + " ") + 1;
    for (int field = 0; field < index; ++field) {
        start = file.find(' ', start) + 1;
    }
    file.replace(start, file.find_first_of(" \n", start) - start, text);
    return file;
}

// The file with `line` inserted after the line of `issue`.
inline std::string withLineAfter(std::string file, const std::string& issue,
                                 const std::string& line) {
    std::size_t end = file.find('\n', file.find("\n" + issue + " ") + 1);
    file.insert(end + 1, line + "\n");
    return file;
}

// The fields every source gives (issue, date, reds, blue), to compare draws by.
inline auto numbersOf(const Draw& draw) {
    return std::tuple(draw.issue, draw.date, draw.reds, draw.blue);
}

inline const std::map<std::string, Draw>& bundledByIssue() {
    static const std::map<std::string, Draw> history = [] {
        std::map<std::string, Draw> byIssue;
        for (const Draw& draw : realHistory()) {
            byIssue[draw.issue] = draw;
        }
        return byIssue;
    }();
    return history;
}

// The bundled draws from `oldest` to `newest`, newest first.
inline std::vector<Draw> bundledDraws(const std::string& oldest, const std::string& newest) {
    std::vector<Draw> draws;
    for (const auto& [issue, draw] : bundledByIssue()) {
        if (issue >= oldest && issue <= newest) {
            draws.insert(draws.begin(), draw);
        }
    }
    return draws;
}

}  // namespace strikeout::testing
