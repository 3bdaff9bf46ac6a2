#pragma once
// Formula list files: the checked rows of a result list saved as text and appended back. GBK
// bytes, every cell followed by "|", every line by "\r\n"; no header, no quoting. Inside the
// program the cells are UTF-8. Reading accepts "\r\n", "\n" and "\r" as line ends.
//
// The first cell is the formula, written with its kind (core/common/formula_with_kind.h): a tail
// kill or a pick carries its kind's name after the formula ("蓝*2+3 杀尾|...|"), a number kill
// stands bare, so a file of number kills is what it was before formulas had kinds.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/formula_kind.h"
#include "core/common/result.h"

namespace strikeout {

// What the page says when 导出公式 is clicked with no row ticked (nothing is written).
inline constexpr std::string_view kNothingToExportText = "没有勾选任何公式，没有导出";

using ListRow = std::vector<std::string>;  // cell texts in column order

// A row of a list with the kind of its formula; cells[0] is the formula alone.
struct KindedRow {
    ListRow cells;
    FormulaKind kind = FormulaKind::Number;

    bool operator==(const KindedRow&) const = default;
};

// The row as a list file holds it: the kind's name joined to the formula in the first cell.
ListRow listFileRow(const KindedRow& row);

// The rows of a list file that an import appends, each with the kind its first cell names:
// those whose formula compiles (after the mod rewrite) and is, with its kind, neither in the
// list already nor earlier in the file. `listed` holds the list's formulas as a file writes
// them (withKindName: the same text of two kinds is two formulas). The others are counted.
struct ListImport {
    std::vector<KindedRow> rows;
    int duplicates = 0;
    int notFormulas = 0;
};
ListImport importableRows(std::vector<ListRow> rows, const std::set<std::string>& listed);
// "导入 3 条公式；跳过已在列表中的 2 条；1 行不是公式，未导入".
std::string listImportNote(const ListImport& import);

// ".txt" is appended unless the name already ends in it, in any case ("list.TXT" stays).
std::string exportFileName(std::string_view chosenName);

// The file's text (UTF-8) for these rows.
std::string formulaListText(const std::vector<ListRow>& rows);
// The rows of a file's text: lines at every "\r\n", "\n" or "\r" (empty lines skipped), fields
// at every "|" (a "|" at the end of a line yields no further field).
std::vector<ListRow> parseFormulaList(std::string_view text);
// The rows of a file's GBK bytes, read up to the first NUL or 0x1A byte. Fails, naming the first
// line that is not GBK text ("第 3 行不是 GBK 文字"), and then gives no rows at all.
Result<std::vector<ListRow>> parseFormulaListBytes(std::string_view bytes);

// Writes the file in GBK, whole or not at all (writeFileBytes). Fails, before the file is
// touched, for a cell with no GBK form; fails with a sentence naming the file.
Status writeFormulaListFile(const std::string& path, const std::vector<ListRow>& rows);
// The rows of a file (see parseFormulaListBytes; a regular file of at most 64 MB); fails with a
// sentence naming the file.
Result<std::vector<ListRow>> readFormulaListFile(const std::string& path);

}  // namespace strikeout
