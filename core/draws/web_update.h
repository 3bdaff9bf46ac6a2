#pragma once
// The web update: tries the results sources in order until one answers with draws, reads it
// down to the newest stored issue and inserts the draws not stored yet, in one transaction: all
// of them or, when any write fails, none. An answer cut short or that cannot be decoded is no
// answer: the next source is tried. When the next source in the order also answers, every new
// draw the two both give is compared. An issue in doubt — the two sources disagree, or one
// answer gives it as two different draws that the other source does not settle — is not
// stored, and neither is any new draw after it, so that the history never has a gap; nor is any
// new draw after an issue the source does not give (a record it could not read, a draw that
// cannot be a real one, one it left out). A new draw whose date breaks the order of the history
// (see draw_order.h) is reported and not stored, and holds back the new draws after it as an
// issue in doubt does. A draw that cannot be a real one (see draw_check.h)
// is passed over and counted, and the drawn order
// of stored draws that lack it is filled in from a source that gives it. The prizes a source
// gives are stored with the draws, in the same transaction: those of each new draw stored, and
// those of a stored draw that has no prize row yet (its prizes were not published when it was
// first read) when the source's draw is the stored one. A stored prize row is never replaced:
// when the source gives other values for a draw, the stored row stays and the issue is
// reported. Prizes that the checking source gives differently are not stored. A prize field the
// source gives that is no plausible value (see source_prizes.h) is stored as unknown, the draw
// with it, and named in the label. The whole update ends within its
// time limit. Runs on the caller's thread (a worker thread in the desktop program)
// and reports through the events, on that same thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/cancellation.h"
#include "core/db/database.h"
#include "core/draws/http_get.h"
#include "core/draws/results_page.h"
#include "core/draws/results_site.h"
#include "core/draws/results_sources.h"
#include "core/draws/web_update_labels.h"

namespace strikeout {

struct WebUpdateOptions {
    // Replaces the scheme, host and port of every source's address (a mirror, a test server);
    // empty reads the sources themselves.
    std::string site;
    // Tried in this order; the first that answers with draws is used. Empty: the database
    // game's sources (sourcesOf).
    std::vector<SourceId> sources;
    // A paged source's reading also ends at the first page that is empty or holds no draw.
    int maxPages = 200;
    HttpLimits http;
    const CancelFlag* cancel = nullptr;  // tested before each page and during each fetch
    // Every fetch of the update, all sources together, ends within this many seconds (a server
    // that never answers must not hold the update for minutes); 0 for no limit beyond each
    // fetch's own. A deadline given in `http` is kept as it is.
    int timeLimitSeconds = 60;
    // More work in the update's transaction once draws were written and before they are
    // committed (the library's statistics, say): its error stores nothing and is the update's
    // failure. Not called when the update changed no draw.
    std::function<Status()> beforeCommit;
};

// An issue that one source's answer gives as two different draws.
struct SourceConflict {
    SourceId source;
    std::string issue;

    bool operator==(const SourceConflict&) const = default;
};

struct WebUpdateEvents {
    // The progress texts; the final one is the result's.
    std::function<void(const std::string& label)> label;
    // The draws read, stored or not: each list page's as it is read, another source's new ones
    // (down to the newest stored issue) at once.
    std::function<void(const std::vector<PageDraw>& draws)> draws;
};

struct WebUpdateResult {
    int inserted = 0;  // draws actually stored
    int skipped = 0;   // draws that cannot be real draws, passed over
    int pagesRead = 0;
    bool stored = true;   // false when the draws could not be written: nothing was stored
    std::string failure;  // why, when not stored
    UpdateEnd end = UpdateEnd::ReachedNewest;
    std::optional<SourceId> source;       // the source the draws came from
    std::optional<SourceId> checkedWith;  // the next source, when it answered too
    std::vector<std::string> failures;  // "17500：无法连接", for each source that gave nothing
    std::vector<std::string> disagreements;  // new issues the two sources disagree on
    std::vector<SourceConflict> conflicts;   // new issues an answer gives twice, not settled
    // New issues the first source gives twice and the checking source settled: stored.
    std::vector<std::string> settled;
    // New draws whose date breaks the order of the history, not stored: each with its reason.
    std::vector<std::string> outOfOrder;
    std::string firstDisputed;  // the oldest issue in doubt or out of order, when there is one
    // The oldest new issue the source does not give while it gives newer ones, when there is one.
    std::string missingIssue;
    int heldBack = 0;      // new draws after either, not stored so that no gap opens
    int ordersFilled = 0;  // stored draws whose drawn order was filled in
    // Prize rows written: of new draws, of stored draws lacking one, and of stored rows that
    // lacked values the source gives.
    int prizesStored = 0;
    // Issues whose stored prizes differ from the source's: the stored row stays.
    std::vector<std::string> prizesKept;
    // Issues whose prizes the checking source gives differently: not stored.
    std::vector<std::string> prizesDisputed;
    // The prize fields not taken, each named with its draw: the draw's row holds them unknown.
    std::vector<std::string> prizesRefused;
    std::string label;  // the final label
};

// Whether the update left the history complete: stored, up to the newest draw the source has,
// and no issue in doubt or out of order.
bool updateComplete(const WebUpdateResult& result);

WebUpdateResult runWebUpdate(Database& db, const WebUpdateOptions& options,
                             const WebUpdateEvents& events = {});

}  // namespace strikeout
