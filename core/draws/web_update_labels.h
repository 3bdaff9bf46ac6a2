#pragma once
// The progress texts of the web update, shown in the draw-record page's label and by the CLI.

#include <string>
#include <string_view>
#include <vector>

namespace strikeout {

// Why the page loop ended.
enum class UpdateEnd {
    ReachedNewest,  // a page held the newest stored issue: the history is complete
    EmptyPage,      // a page could not be read or was empty
    NoDrawRows,     // a page held no draw row (past the site's last page, or a changed site)
    PageLimit,      // the most pages one update reads
    Stopped,        // the program asked the update to stop
    NoSource,       // no source answered with draws
};

std::string readingStartedLabel();
// After page `page` has been read (20 draws to a page).
std::string pagesReadLabel(int page);
std::string storingLabel();
// The last text: how many draws were inserted, how many impossible ones were passed over and,
// unless the newest stored issue was reached, why the reading stopped at `lastPage`.
std::string finishedLabel(int inserted, UpdateEnd end, int lastPage, int skipped = 0);
// The note on impossible draws passed over ("" for none).
std::string skippedNote(int skipped);
// The last text when the draws could not be written (nothing was stored), with the reason.
std::string notStoredLabel(const std::string& reason);

// After some draws of a source have been read.
std::string drawsReadLabel(int draws, std::string_view source);
// Names the source the draws came from and, when one answered too, the source they were
// checked against: "（来源：17500）", "（来源：17500，核对：zhcw）".
std::string sourceNote(std::string_view source, std::string_view checkedWith = {});
// The last text when no source gave draws: each source with its reason.
std::string noSourceLabel(const std::vector<std::string>& failures);
// One source's failure: "17500：无法连接".
std::string sourceFailure(std::string_view source, std::string_view reason);
// A draw two sources (or a file and the stored draw) give differently.
std::string disagreementNote(const std::string& issue);
// An issue that one answer (or one file) gives as two different draws.
std::string conflictNote(const std::string& issue);
// A draw of a source or file not stored because its date breaks the order of the history, with
// the reason (see dateOrderFault in core/db/draw_check.h).
std::string outOfOrderNote(const std::string& why);
// The draw the checking source confirmed, of an issue the first source gave twice.
std::string conflictSettledNote(const std::string& issue, std::string_view checkedWith);
// The new draws after a disputed issue that wait with it, so that no gap opens in the history.
std::string heldBackNote(const std::string& issue, int heldBack);
std::string ordersFilledNote(int filled);
// The line on the prizes an update stored ("" when it stored none and kept or refused none):
// "奖金记录：存入 19 期", then the issues whose stored prizes differ from the source's (kept as
// stored) and those whose two sources give different prizes (not stored).
std::string prizesNote(int stored, const std::vector<std::string>& kept,
                       const std::vector<std::string>& disputed);
// A prize field of a draw that was not taken: the draw is stored with that value unknown.
std::string refusedPrizeNote(const std::string& issue, std::string_view field,
                             std::string_view value, std::string_view reason);
// The new draws after an issue a source or file does not give (a record it passed over, a draw
// that cannot be real, one it left out), held back so that no gap opens in the history.
std::string missingIssueNote(const std::string& issue, int heldBack);
// Why new draws wait, "" when none does: the first issue missing (`missingIssue`, "" for none) or
// disputed (`firstDisputed`), whichever comes first, and how many new draws wait after it.
std::string waitingNote(const std::string& missingIssue, const std::string& firstDisputed,
                        int heldBack);
// A source asked for the draws of a game it does not give ("来源 17500 没有大乐透的开奖").
std::string otherGameSourceNote(std::string_view source, std::string_view game);
// A source whose draws stop short of the newest stored issue.
std::string notReachedNote(const std::string& newestIssue);
// The sources not asked because the update's time limit had passed ("cwl、500").
std::string timeLimitNote(int seconds, const std::string& untried);

}  // namespace strikeout
