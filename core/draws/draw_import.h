#pragma once
// Importing draws from a file the player saved from a results source in a browser (or the
// program's own history CSV): the source parsers read it, every draw is checked, and each is
// compared with the stored draw of its issue. New draws are added; a stored draw that differs
// is reported and kept, unless the import is told to replace it. An issue the file gives as two
// different draws is reported and neither is taken; when that issue is not stored, no new draw
// after it is added either (the history would have a gap), nor any after a new issue the file
// does not give (a line it cannot read, a draw that cannot be real, one left out). A draw whose
// date breaks the order of the history (see draw_order.h) is reported and not taken, and a new
// one holds back the new draws after it as an issue in doubt does. All in one transaction.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"
#include "core/db/database.h"

namespace strikeout {

enum class ImportFormat { Auto, Csv, File17500, Cwl, Zhcw, Sporttery };

// "auto", "csv", "17500", "cwl", "zhcw", "sporttery"
std::string_view importFormatName(ImportFormat format);
std::optional<ImportFormat> importFormatNamed(std::string_view name);

// The format the bytes are written in, judged by their start; Auto when none fits. A history
// CSV is told by the game's issues.
ImportFormat detectImportFormat(std::string_view bytes, const Game& game = kShuangseqiu);

struct ImportOptions {
    ImportFormat format = ImportFormat::Auto;
    bool replace = false;  // a stored draw that differs takes the file's numbers
};

struct ImportResult {
    ImportFormat format = ImportFormat::Auto;  // the format read
    int read = 0;                              // draws in the file
    int added = 0;
    int replaced = 0;
    int unchanged = 0;  // stored already with the same numbers
    int skipped = 0;    // records that are no possible draw
    int ordersFilled = 0;
    std::vector<std::string> disagreements;  // stored draws that differ and were kept
    std::vector<std::string> conflicts;      // issues the file gives as different draws
    // Draws whose date breaks the order of the history, not taken: each with its reason.
    std::vector<std::string> outOfOrder;
    // The oldest issue of either that is not stored, when there is one.
    std::string firstDisputed;
    // The oldest issue after the newest stored that the file does not give while it gives newer
    // ones, when there is one.
    std::string missingIssue;
    int heldBack = 0;   // new draws after either, not added
    std::string label;  // the summary shown to the player
};

// Fails when the bytes are none of the formats, when the stated format does not read them, or
// when the database refuses the writes (then nothing is stored).
Result<ImportResult> importDraws(Database& db, std::string_view bytes,
                                 const ImportOptions& options);
// The label for an import that stored nothing: "导入失败：" and the reason.
std::string importFailedLabel(const std::string& reason);

// The same for a file (a regular file of at most 64 MB); fails naming the file.
Result<ImportResult> importDrawFile(Database& db, const std::string& path,
                                    const ImportOptions& options);

}  // namespace strikeout
