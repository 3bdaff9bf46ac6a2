#include "core/draws/web_update.h"

#include <optional>

#include "core/db/draw_table.h"
#include "core/db/record_set.h"
#include "core/db/transaction.h"
#include "core/draws/page_text.h"

namespace strikeout {
namespace {

struct ReadPage {
    std::string text;
    std::vector<PageDraw> draws;
};

ReadPage readPage(const WebUpdateOptions& options, int page) {
    ReadPage read;
    read.text =
        pageText(httpGet(listPageAddress(options.site, page), options.http, options.cancel));
    read.draws = parseResultsPage(read.text);
    return read;
}

// Why reading stops after `page`, or nothing when the next page is needed.
std::optional<UpdateEnd> endAfter(const ReadPage& page, int pageNumber,
                                  const std::string& newestIssue, const WebUpdateOptions& options) {
    // A stopped fetch gives an empty page: the stop, not the page, is the reason.
    if (options.cancel && options.cancel->isCancelled()) {
        return UpdateEnd::Stopped;
    }
    if (containsText(page.text, newestIssue)) {
        return UpdateEnd::ReachedNewest;
    }
    if (page.text.empty()) {
        return UpdateEnd::EmptyPage;
    }
    if (page.draws.empty()) {
        return UpdateEnd::NoDrawRows;
    }
    if (pageNumber >= options.maxPages) {
        return UpdateEnd::PageLimit;
    }
    return std::nullopt;
}

bool isStored(Database& db, const std::string& issue) {
    RecordSet records(db);
    records.open("SELECT 期号 FROM openorder WHERE 期号 = ?", {issue});
    // A rejected look-up (-1) passes the draw over rather than risk a second copy.
    return records.rowCount() != 0;
}

bool insert(Database& db, const Draw& draw) {
    SqlParams params{draw.issue, draw.date};
    for (int red : draw.reds) {
        params.emplace_back(static_cast<std::int64_t>(red));
    }
    params.emplace_back(static_cast<std::int64_t>(draw.blue));
    return db.execute(
               "INSERT INTO openorder (期号, 开奖日期, 红1, 红2, 红3, 红4, 红5, 红6, 蓝)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               params) &&
           db.lastChanges() == 1;
}

void tell(const std::function<void(const std::string&)>& label, const std::string& text) {
    if (label) {
        label(text);
    }
}

}  // namespace

WebUpdateResult runWebUpdate(Database& db, const WebUpdateOptions& options,
                             const WebUpdateEvents& events) {
    WebUpdateResult result;
    tell(events.label, readingStartedLabel());
    auto latest = latestIssues(db, 1);
    const std::string newestIssue = latest.empty() ? std::string() : latest.front();

    std::vector<ReadPage> pages;
    pages.push_back(readPage(options, 1));
    int page = 1;
    while (true) {
        if (auto end = endAfter(pages.back(), page, newestIssue, options)) {
            result.end = *end;
            break;
        }
        ++page;
        pages.push_back(readPage(options, page));
        tell(events.label, pagesReadLabel(page));
    }
    result.pagesRead = page;

    tell(events.label, storingLabel());
    Transaction transaction(db);
    int inserted = 0;
    for (const ReadPage& read : pages) {
        if (events.draws && !read.draws.empty()) {
            events.draws(read.draws);
        }
        if (!transaction.active()) {
            continue;
        }
        for (const PageDraw& draw : read.draws) {
            if (!isStored(db, draw.issue) && insert(db, draw.toDraw())) {
                ++inserted;
            }
        }
    }
    result.inserted = transaction.active() && transaction.commit() ? inserted : 0;
    result.label = finishedLabel(result.inserted, result.end, result.pagesRead);
    return result;
}

}  // namespace strikeout
