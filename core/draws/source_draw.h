#pragma once
// A draw as a results source gives it: the draw (reds sorted ascending) and, when the source
// knows it, the order in which the six reds came out of the machine and the prizes the draw
// paid. Every source parser yields these, so the update, the import and the cross-check treat
// all sources alike.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/draw.h"
#include "core/db/prize_table.h"
#include "core/draws/results_page.h"
#include "core/draws/source_prizes.h"

namespace strikeout {

struct SourceDraw {
    Draw draw;
    std::optional<std::array<int, 6>> drawnOrder;
    // The prize row as it is stored (see source_prizes.h), its source and time read not yet
    // set; nullopt when the answer gives no prize data for the draw (none published yet, or
    // none at all).
    std::optional<DrawPrizes> prizes;
    // The prize fields the source gave that were not taken (the row holds them as unknown).
    std::vector<RefusedPrize> refusedPrizes;

    bool operator==(const SourceDraw&) const = default;
};

// Why an answer that stops before its end is no answer: what arrived lacks the draws after the
// cut, and it must not pass for the source's whole answer.
inline constexpr std::string_view kCutAnswer = "回答不完整（中途截断）";

// What one answer of a source held.
struct SourceAnswer {
    std::vector<SourceDraw> draws;  // in the answer's order
    int unreadable = 0;             // records that were not a draw at all (a short line, ...)
    int pages = 0;                  // how many pages the source says it has; 0 when unknown
};

// The draw with its reds sorted; nullopt when a number field is no whole number of 1–2 digits
// or when the drawn order is not the same six reds.
std::optional<SourceDraw> makeSourceDraw(std::string issue, std::string date,
                                         const std::array<std::string_view, 6>& reds,
                                         std::string_view blue,
                                         const std::array<std::string_view, 6>* drawnOrder);

// The same draw: equal issue, date, set of reds and blue (the order of the reds does not count).
bool sameNumbers(const Draw& a, const Draw& b);

// An issue that one answer (or one file) gives as two or more different draws, with each of
// them in the order first given. Such an answer cannot say which is the draw.
using DrawConflicts = std::map<std::string, std::vector<SourceDraw>>;

// Leaves one draw per issue: a repeated line with the same numbers is dropped (a drawn order or
// prizes the copies give differently are dropped with it), and every draw of an issue given
// differently is taken out and returned, keyed by issue.
DrawConflicts takeConflicts(std::vector<SourceDraw>& draws);

// The first issue missing from `issues` (ascending, distinct), which are to follow `from` (empty:
// the first of them) without a gap: within a year each issue is the one before plus 1, and a year
// begins at 001. nullopt when none is missing, or for an issue that is no 7-digit number.
std::optional<std::string> firstMissingIssue(const std::string& from,
                                             const std::vector<std::string>& issues);

// The issues newer than `newestStored`, ascending and each once: the run firstMissingIssue
// checks.
std::vector<std::string> newIssuesInOrder(std::vector<std::string> issues,
                                          const std::string& newestStored);

// The draw the way the list shows a page's rows ("05").
PageDraw toPageDraw(const Draw& draw);

// The text without a leading UTF-8 byte-order mark and surrounding white space.
std::string_view trimAnswer(std::string_view text);

// Splits at any run of the given separator characters, dropping empty pieces.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators);

}  // namespace strikeout
