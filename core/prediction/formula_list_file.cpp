/*
 * Saves and reloads the ticked rows of a formula list as GBK text, with UTF-8 used inside the
 * program. To write, formulaListText joins the cells and utf8ToGbk converts them before
 * writeFileBytes stores the bytes. To read, readFileBytes loads the file, parseFormulaListBytes
 * decodes it line by line, and splitFields cuts each line into cells. importableRows then strips
 * each first cell's kind name, keeps only formulas that compile, drops any already listed or
 * repeated, and counts the rest for listImportNote.
 */
#include "core/prediction/formula_list_file.h"

#include "core/common/file_bytes.h"
#include "core/common/file_failure.h"
#include "core/common/formula_with_kind.h"
#include "core/common/gbk.h"
#include "core/formula/formula.h"
#include "core/formula/typed_formula.h"

namespace strikeout {
namespace {

constexpr std::string_view kLineEnd = "\r\n";  // written; "\n" and "\r" alone are read too
constexpr char kFieldEnd = '|';
constexpr std::string_view kExtension = ".txt";

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A trailing "|" leaves start at the line's end, so "a|b|" gives {"a","b"} and no empty third
// field. "a||b" keeps its empty middle field, and "|" gives {""}.
ListRow splitFields(std::string_view line) {
    ListRow fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t bar = line.find(kFieldEnd, start);
        if (bar == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

// Calls `line(text, number)` for every line of `text`, empty ones included, numbered from 1.
// GBK never uses CR or LF inside a character, so raw GBK bytes can be cut the same way.
template <class LineFn>
void forEachLine(std::string_view text, LineFn line) {
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Empty lines are numbered as well, so the number handed on matches the file's own line
        // count. A false return from the callback stops the walk at that line.
        if (!line(text.substr(start, end - start), ++number)) {
            return;
        }
        // "\r\n" is skipped as one line end, and a lone CR or LF as one, so "a\n\nb" is three
        // lines. At the text's end, start moves past size and the loop ends.
        start = end + (text.substr(end, 2) == kLineEnd ? 2 : 1);
    }
}

}  // namespace

std::string exportFileName(std::string_view chosenName) {
    std::string name(chosenName);
    // A name shorter than ".txt" always gets the extension. Otherwise its last four characters are
    // compared lower-cased, so "list.TXT" stays and "list.tx" becomes "list.tx.txt".
    bool hasExtension = name.size() >= kExtension.size();
    for (std::size_t i = 0; hasExtension && i < kExtension.size(); ++i) {
        hasExtension = asciiLower(name[name.size() - kExtension.size() + i]) == kExtension[i];
    }
    if (!hasExtension) {
        name += kExtension;
    }
    return name;
}

std::string formulaListText(const std::vector<ListRow>& rows) {
    std::string text;
    for (const ListRow& row : rows) {
        for (const std::string& cell : row) {
            text += cell;
            text += kFieldEnd;
        }
        // Because every cell, the last included, ends in "|", a row's cells read back unchanged,
        // even an empty last cell ("a||"). Only a row with no cells becomes an empty line, and
        // reading skips it.
        text += kLineEnd;
    }
    return text;
}

std::vector<ListRow> parseFormulaList(std::string_view text) {
    std::vector<ListRow> rows;
    forEachLine(text, [&rows](std::string_view line, int) {
        // An empty line has no first field to make a row of; the export never writes one.
        if (!line.empty()) {
            rows.push_back(splitFields(line));
        }
        return true;
    });
    return rows;
}

Result<std::vector<ListRow>> parseFormulaListBytes(std::string_view bytes) {
    // The text ends at the first NUL or end-of-file mark, as a text read of the file would.
    bytes = bytes.substr(0, bytes.find_first_of(std::string_view("\0\x1A", 2)));
    std::vector<ListRow> rows;
    int badLine = 0;
    forEachLine(bytes, [&rows, &badLine](std::string_view line, int number) {
        if (line.empty()) {
            return true;
        }
        auto text = gbkToUtf8(line);
        if (!text) {
            // The first undecodable line stops the walk. The rows gathered so far are then dropped
            // by returning the error.
            badLine = number;
            return false;
        }
        rows.push_back(splitFields(*text));
        return true;
    });
    if (badLine != 0) {
        return Error{"第 " + std::to_string(badLine) + " 行不是 GBK 文字"};
    }
    return rows;
}

Status writeFormulaListFile(const std::string& path, const std::vector<ListRow>& rows) {
    auto bytes = utf8ToGbk(formulaListText(rows));
    if (!bytes) {
        return Error{fileWriteFailure(path, bytes.error())};
    }
    return writeFileBytes(path, *bytes);
}

ListRow listFileRow(const KindedRow& row) {
    ListRow cells = row.cells;
    if (!cells.empty()) {
        cells.front() = withKindName(cells.front(), row.kind);
    }
    return cells;
}

ListImport importableRows(std::vector<ListRow> rows, const std::set<std::string>& listed) {
    ListImport import;
    // Starting from the list's own formulas means repeats within the file are caught as well. Keys
    // carry the kind name, so the same text of two kinds counts as two formulas.
    std::set<std::string> seen = listed;
    for (ListRow& row : rows) {
        if (row.empty()) {
            ++import.notFormulas;
            continue;
        }
        const FormulaWithKind written = splitKindName(row.front());
        std::string formula(written.formula);
        if (!compileFormula(typedFormula(formula))) {
            ++import.notFormulas;
        } else if (!seen.insert(withKindName(formula, written.kind)).second) {
            ++import.duplicates;
        } else {
            // The row keeps the formula as written, without its kind name. Only the compile check
            // sees typedFormula's rewrite.
            row.front() = std::move(formula);
            import.rows.push_back({std::move(row), written.kind});
        }
    }
    return import;
}

std::string listImportNote(const ListImport& import) {
    std::string note = "导入 " + std::to_string(import.rows.size()) + " 条公式";
    if (import.duplicates > 0) {
        note += "；跳过已在列表中的 " + std::to_string(import.duplicates) + " 条";
    }
    if (import.notFormulas > 0) {
        note += "；" + std::to_string(import.notFormulas) + " 行不是公式，未导入";
    }
    return note;
}

Result<std::vector<ListRow>> readFormulaListFile(const std::string& path) {
    // The limit is 64 << 20 = 67,108,864 bytes.
    constexpr InputFileKind kFormulaListFile{"公式文件", std::uint64_t{64} << 20};
    auto bytes = readFileBytes(path, kFormulaListFile);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto rows = parseFormulaListBytes(*bytes);
    if (!rows) {
        return Error{fileReadFailure(path, rows.error())};
    }
    return rows;
}

}  // namespace strikeout
