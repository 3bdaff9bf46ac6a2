#include "core/draws/web_update.h"

#include <optional>

#include "core/db/draw_check.h"
#include "core/db/draw_table.h"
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
    // One transaction for the whole update: at the first failed statement everything is rolled
    // back and nothing more is tried, so the draws are stored all together or not at all.
    Transaction transaction(db);
    std::optional<std::string> failure;
    if (!transaction.active()) {
        failure = db.lastError();
    }
    int inserted = 0;
    const auto today = localToday();
    for (const ReadPage& read : pages) {
        if (events.draws && !read.draws.empty()) {
            events.draws(read.draws);
        }
        for (const PageDraw& listed : read.draws) {
            const Draw draw = listed.toDraw();
            if (drawFault(draw, today)) {
                ++result.skipped;
                continue;
            }
            if (failure) {
                continue;
            }
            auto stored = hasDraw(db, draw.issue);
            if (!stored) {
                failure = stored.error();
            } else if (!*stored) {
                if (auto added = insertDraw(db, draw); !added) {
                    failure = added.error();
                } else {
                    ++inserted;
                }
            }
        }
    }
    if (!failure && !transaction.commit()) {
        failure = db.lastError();
    }
    transaction.rollback();
    if (failure) {
        result.stored = false;
        result.failure = *failure;
        result.label = notStoredLabel(*failure);
        return result;
    }
    result.inserted = inserted;
    result.label = finishedLabel(result.inserted, result.end, result.pagesRead, result.skipped);
    return result;
}

}  // namespace strikeout
