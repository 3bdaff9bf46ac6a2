#include "core/draws/web_update.h"

#include <map>
#include <optional>
#include <set>

#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/record_set.h"
#include "core/db/transaction.h"

namespace strikeout {
namespace {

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
    std::string label = finishedLabel(result.inserted, result.end, result.pagesRead);
    if (result.source) {
        label += sourceNote(sourceName(*result.source),
                            result.checkedWith ? sourceName(*result.checkedWith) : "");
    }
    for (const std::string& issue : result.disagreements) {
        label += "；" + disagreementNote(issue);
    }
    if (result.skipped > 0) {
        label += "；" + skippedNote(result.skipped);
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
    const bool orderKept = hasDrawnOrderColumns(db);
    const std::set<std::string> withoutOrder = issuesWithoutDrawnOrder(db);
    std::map<std::string, Draw> stored;
    if (!withoutOrder.empty()) {
        for (Draw& draw : readDraws(db, std::nullopt)) {
            stored.emplace(draw.issue, std::move(draw));
        }
    }
    Transaction transaction(db);
    int inserted = 0;
    for (const SourceDraw& draw : primary->draws) {
        if (!transaction.active()) {
            break;
        }
        if (drawFault(draw.draw)) {
            ++result.skipped;
            continue;
        }
        auto other = second.find(draw.draw.issue);
        if (other != second.end() && !sameNumbers(other->second, draw.draw)) {
            // Neither source is taken at its word: a new draw waits, a stored one stays as it is.
            if (!isStored(db, draw.draw.issue)) {
                result.disagreements.push_back(draw.draw.issue);
            }
            continue;
        }
        if (!isStored(db, draw.draw.issue)) {
            if (insert(db, draw.draw)) {
                ++inserted;
                setDrawSource(db, draw.draw.issue, source, readAt);
                if (draw.drawnOrder && orderKept) {
                    fillDrawnOrder(db, draw.draw.issue, *draw.drawnOrder);
                }
            }
            continue;
        }
        // A stored draw takes the drawn order only from a source that agrees with it.
        if (auto old = stored.find(draw.draw.issue);
            draw.drawnOrder && withoutOrder.contains(draw.draw.issue) && old != stored.end() &&
            sameNumbers(old->second, draw.draw)) {
            if (fillDrawnOrder(db, draw.draw.issue, *draw.drawnOrder)) {
                ++result.ordersFilled;
            }
        }
    }
    bool committed = transaction.active() && transaction.commit();
    result.inserted = committed ? inserted : 0;
    if (!committed) {
        result.ordersFilled = 0;
    }
    result.label = finalLabel(result);
    return result;
}

}  // namespace strikeout
