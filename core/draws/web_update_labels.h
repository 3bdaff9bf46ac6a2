#pragma once
// The progress texts of the web update, shown in the draw-record page's label and by the CLI.

#include <string>

namespace strikeout {

// Why the page loop ended.
enum class UpdateEnd {
    ReachedNewest,  // a page held the newest stored issue: the history is complete
    EmptyPage,      // a page could not be read or was empty
    NoDrawRows,     // a page held no draw row (past the site's last page, or a changed site)
    PageLimit,      // the most pages one update reads
    Stopped,        // the program asked the update to stop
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

}  // namespace strikeout
