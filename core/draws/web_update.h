#pragma once
// The web update: reads the results site's list pages from the newest on until one holds the
// newest stored issue, cuts the draws out of them and inserts those not stored yet, in one
// transaction: all of them or, when any write fails, none. A draw that cannot be a real one (see
// draw_check.h) is passed over and counted. Runs on the caller's thread (a worker thread in the
// desktop program) and reports through the events, on that same thread.

#include <functional>
#include <string>
#include <vector>

#include "core/common/cancellation.h"
#include "core/db/database.h"
#include "core/draws/http_get.h"
#include "core/draws/results_page.h"
#include "core/draws/results_site.h"
#include "core/draws/web_update_labels.h"

namespace strikeout {

struct WebUpdateOptions {
    std::string site{kResultsSite};
    // The loop also ends at the first page that is empty or holds no draw row.
    int maxPages = 200;
    HttpLimits http;
    const CancelFlag* cancel = nullptr;  // tested before each page and during each fetch
};

struct WebUpdateEvents {
    // The progress texts; the final one is the result's.
    std::function<void(const std::string& label)> label;
    // Every draw cut from one page, stored or not, in the page's order.
    std::function<void(const std::vector<PageDraw>& draws)> draws;
};

struct WebUpdateResult {
    int inserted = 0;  // draws actually stored
    int skipped = 0;   // impossible draws passed over
    int pagesRead = 0;
    bool stored = true;   // false when the draws could not be written: nothing was stored
    std::string failure;  // why, when not stored
    UpdateEnd end = UpdateEnd::ReachedNewest;
    std::string label;  // the final label
};

WebUpdateResult runWebUpdate(Database& db, const WebUpdateOptions& options,
                             const WebUpdateEvents& events = {});

}  // namespace strikeout
