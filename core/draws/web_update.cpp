#include "core/draws/web_update.h"

#include <map>
#include <optional>
#include <set>

#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

void tell(const std::function<void(const std::string&)>& label, const std::string& text) {
    if (label) {
        label(text);
    }
}

bool stopped(const WebUpdateOptions& options) {
    return options.cancel && options.cancel->isCancelled();
}

SourceReadOptions readOptions(const WebUpdateOptions& options, const WebUpdateEvents& events,
                              SourceId source, bool report) {
    SourceReadOptions read;
    read.site = options.site;
    read.maxPages = options.maxPages;
    read.http = options.http;
    read.cancel = options.cancel;
    if (report) {
        if (source == SourceId::Pages) {
            read.progress = [&events](int draws) {
                tell(events.label, pagesReadLabel(draws / 20));
            };
            read.pageDraws = events.draws;
        } else {
            read.progress = [&events, source](int draws) {
                tell(events.label, drawsReadLabel(draws, sourceName(source)));
            };
        }
    }
    return read;
}

// The draws of a source newer than or equal to the newest stored issue, for the list.
std::vector<PageDraw> newDraws(const SourceRead& read, const std::string& newestIssue) {
    std::vector<PageDraw> draws;
    for (const SourceDraw& draw : read.draws) {
        if (draw.draw.issue >= newestIssue) {
            draws.push_back(toPageDraw(draw.draw));
        }
    }
    return draws;
}

bool hasNewDraw(const SourceRead& read, const std::string& newestIssue) {
    for (const SourceDraw& draw : read.draws) {
        if (draw.draw.issue > newestIssue) {
            return true;
        }
    }
    return false;
}

std::string finalLabel(const WebUpdateResult& result) {
    if (result.end == UpdateEnd::NoSource) {
        return noSourceLabel(result.failures);
    }
    std::string label =
        finishedLabel(result.inserted, result.end, result.pagesRead, result.skipped);
    if (result.source) {
        label += sourceNote(sourceName(*result.source),
                            result.checkedWith ? sourceName(*result.checkedWith) : "");
    }
    for (const std::string& issue : result.disagreements) {
        label += "；" + disagreementNote(issue);
    }
    if (result.ordersFilled > 0) {
        label += "；" + ordersFilledNote(result.ordersFilled);
    }
    return label;
}

}  // namespace

WebUpdateResult runWebUpdate(Database& db, const WebUpdateOptions& options,
                             const WebUpdateEvents& events) {
    WebUpdateResult result;
    tell(events.label, readingStartedLabel());
    auto latest = latestIssues(db, 1);
    const std::string newestIssue = latest.empty() ? std::string() : latest.front();

    // The first source that answers with draws.
    std::optional<SourceRead> primary;
    std::optional<SourceRead> lastFailed;
    std::size_t next = 0;
    for (; next < options.sources.size(); ++next) {
        SourceId source = options.sources[next];
        SourceRead read =
            readSource(source, newestIssue, readOptions(options, events, source, true));
        if (!read.draws.empty()) {
            primary = std::move(read);
            ++next;
            break;
        }
        result.failures.push_back(sourceFailure(sourceName(source), read.failure));
        lastFailed = std::move(read);
        if (stopped(options)) {
            break;
        }
    }
    if (!primary) {
        result.pagesRead = lastFailed ? lastFailed->pagesRead : 0;
        if (stopped(options)) {
            result.end = UpdateEnd::Stopped;
        } else if (options.sources.size() == 1 && lastFailed &&
                   lastFailed->source == SourceId::Pages) {
            result.end = lastFailed->end;  // the page that gave out says why
        } else {
            result.end = UpdateEnd::NoSource;
        }
        result.label = finalLabel(result);
        return result;
    }
    result.source = primary->source;
    result.end = primary->end;
    result.pagesRead = primary->pagesRead;
    result.skipped = primary->unreadable;
    if (primary->source != SourceId::Pages && events.draws) {
        if (auto listed = newDraws(*primary, newestIssue); !listed.empty()) {
            events.draws(listed);
        }
    }

    // The next source in the order, to check the new draws against when it answers too. Only
    // one is asked: a chain of sources that time out would hold the update for minutes.
    std::map<std::string, Draw> second;
    if (hasNewDraw(*primary, newestIssue) && next < options.sources.size() && !stopped(options)) {
        SourceId source = options.sources[next];
        SourceRead read =
            readSource(source, newestIssue, readOptions(options, events, source, false));
        if (!read.draws.empty()) {
            result.checkedWith = source;
            for (const SourceDraw& draw : read.draws) {
                second.emplace(draw.draw.issue, draw.draw);
            }
        }
    }

    tell(events.label, storingLabel());
    const std::string readAt = readTimeNow();
    const std::string source(sourceName(primary->source));
    const std::set<std::string> withoutOrder = issuesWithoutDrawnOrder(db);
    std::map<std::string, Draw> stored;
    if (!withoutOrder.empty()) {
        for (Draw& draw : readDraws(db, std::nullopt)) {
            stored.emplace(draw.issue, std::move(draw));
        }
    }
    // One transaction for the whole update: at the first failed statement everything is rolled
    // back and nothing more is tried, so the draws are stored all together or not at all.
    Transaction transaction(db);
    std::optional<std::string> failure;
    if (!transaction.active()) {
        failure = transaction.begun().error();
    }
    int inserted = 0;
    int ordersFilled = 0;
    const auto today = localToday();
    for (const SourceDraw& read : primary->draws) {
        if (drawFault(read.draw, today)) {
            ++result.skipped;
            continue;
        }
        if (failure) {
            continue;
        }
        auto isStored = hasDraw(db, read.draw.issue);
        if (!isStored) {
            failure = isStored.error();
            continue;
        }
        auto other = second.find(read.draw.issue);
        if (other != second.end() && !sameNumbers(other->second, read.draw)) {
            // Neither source is taken at its word: a new draw waits, a stored one stays as it is.
            if (!*isStored) {
                result.disagreements.push_back(read.draw.issue);
            }
            continue;
        }
        if (!*isStored) {
            Draw draw = read.draw;
            draw.drawnOrder = read.drawnOrder;
            if (auto added = insertDraw(db, draw); !added) {
                failure = added.error();
            } else if (auto marked = setDrawSource(db, draw.issue, source, readAt); !marked) {
                failure = marked.error();
            } else {
                ++inserted;
            }
            continue;
        }
        // A stored draw takes the drawn order only from a source that agrees with it.
        if (auto old = stored.find(read.draw.issue);
            read.drawnOrder && withoutOrder.contains(read.draw.issue) && old != stored.end() &&
            sameNumbers(old->second, read.draw)) {
            if (auto filled = fillDrawnOrder(db, read.draw.issue, *read.drawnOrder); !filled) {
                failure = filled.error();
            } else {
                ++ordersFilled;
            }
        }
    }
    if (!failure) {
        if (auto committed = transaction.commit(); !committed) {
            failure = committed.error();
        }
    }
    transaction.rollback();
    if (failure) {
        result.stored = false;
        result.failure = *failure;
        result.label = notStoredLabel(*failure);
        return result;
    }
    result.inserted = inserted;
    result.ordersFilled = ordersFilled;
    result.label = finalLabel(result);
    return result;
}

}  // namespace strikeout
