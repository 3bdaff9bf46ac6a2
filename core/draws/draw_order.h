#pragma once
// The date order of a batch of draws about to be stored together (a file's, an update's): each
// draw keeps the rule a draw typed by hand keeps (dateOrderFault in core/db/draw_check.h), held
// against the stored draws and the draws of the batch taken before it.

#include <map>
#include <string>
#include <vector>

#include "core/db/draw.h"

namespace strikeout {

// The stored draws' dates, by issue.
using IssueDates = std::map<std::string, std::string>;

// A draw of the batch that is not stored, and why.
struct DateOrderRefusal {
    std::string issue;
    std::string why;
};

// Of `written` — the draws about to be stored, new ones and ones that replace the stored draw of
// their issue, one per issue — those whose date breaks the order, oldest issue first, each with
// its reason. They are judged oldest first, each against the nearest older draw that is kept
// (stored, or taken from the batch) and the nearest newer stored draw that stays as it is; a
// newer draw of the batch is judged against it in turn, so of two draws of the batch that cannot
// both be right the older is taken. A stored draw whose replacement is refused stays and is held
// against the whole batch.
std::vector<DateOrderRefusal> dateOrderRefusals(const IssueDates& stored,
                                                const std::vector<Draw>& written);

}  // namespace strikeout
