#include "core/draws/web_update.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "core/db/draw_check.h"
#include "core/db/draw_provenance.h"
#include "core/db/draw_table.h"
#include "core/db/prize_table.h"
#include "core/db/transaction.h"
#include "core/draws/draw_order.h"
#include "core/draws/source_prizes.h"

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
    return !read.conflicts.empty() && read.conflicts.rbegin()->first > newestIssue;
}

// Whether the update's time is up: no source is begun in its last second.
bool pastDeadline(const WebUpdateOptions& options) {
    return options.http.deadline &&
           std::chrono::steady_clock::now() + std::chrono::seconds(1) >= *options.http.deadline;
}

// The draws the checking source gives, by issue: one, or more when it gives the issue twice.
std::map<std::string, std::vector<Draw>> drawsByIssue(const SourceRead& read) {
    std::map<std::string, std::vector<Draw>> byIssue;
    for (const SourceDraw& draw : read.draws) {
        byIssue[draw.draw.issue].push_back(draw.draw);
    }
    for (const auto& [issue, variants] : read.conflicts) {
        for (const SourceDraw& draw : variants) {
            byIssue[issue].push_back(draw.draw);
        }
    }
    return byIssue;
}

// The prizes the checking source gives, by issue (of the issues it gives once).
std::map<std::string, DrawPrizes> prizesByIssue(const SourceRead& read) {
    std::map<std::string, DrawPrizes> byIssue;
    for (const SourceDraw& draw : read.draws) {
        if (draw.prizes) {
            byIssue.emplace(draw.draw.issue, *draw.prizes);
        }
    }
    return byIssue;
}

bool confirms(const std::vector<Draw>& checked, const Draw& draw) {
    return checked.size() == 1 && sameNumbers(checked.front(), draw);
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
    for (const SourceConflict& conflict : result.conflicts) {
        label += "；" + sourceFailure(sourceName(conflict.source), conflictNote(conflict.issue));
    }
    for (const std::string& why : result.outOfOrder) {
        label += "；" + outOfOrderNote(why);
    }
    for (const std::string& issue : result.settled) {
        label +=
            "；" + conflictSettledNote(issue, result.checkedWith ? sourceName(*result.checkedWith)
                                                                 : std::string_view());
    }
    if (const std::string waiting =
            waitingNote(result.missingIssue, result.firstDisputed, result.heldBack);
        !waiting.empty()) {
        label += "；" + waiting;
    }
    for (const std::string& refused : result.prizesRefused) {
        label += "；" + refused;
    }
    if (result.ordersFilled > 0) {
        label += "；" + ordersFilledNote(result.ordersFilled);
    }
    return label;
}

}  // namespace

bool updateComplete(const WebUpdateResult& result) {
    return result.stored && result.end == UpdateEnd::ReachedNewest &&
           result.disagreements.empty() && result.conflicts.empty() && result.outOfOrder.empty() &&
           result.missingIssue.empty();
}

WebUpdateResult runWebUpdate(Database& db, const WebUpdateOptions& givenOptions,
                             const WebUpdateEvents& events) {
    WebUpdateOptions options = givenOptions;
    if (options.timeLimitSeconds > 0 && !options.http.deadline) {
        options.http.deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimitSeconds);
    }
    WebUpdateResult result;
    tell(events.label, readingStartedLabel());
    // A history that cannot be read is no empty history: nothing is fetched or stored.
    auto notRead = [&](const std::string& failure) {
        result.stored = false;
        result.failure = failure;
        result.label = notStoredLabel(failure);
        return result;
    };
    const Game& game = db.game();
    if (options.sources.empty()) {
        options.sources = sourcesOf(game);
    }
    for (SourceId source : options.sources) {
        if (!sourceOfGame(source, game)) {
            return notRead(otherGameSourceNote(sourceName(source), game.name));
        }
    }
    // Without a database the draws are still read and listed; storing them fails.
    auto latest = db.isOpen() ? latestIssues(db, 1) : std::vector<std::string>();
    if (!latest) {
        return notRead(latest.error());
    }
    const std::string newestIssue = latest->empty() ? std::string() : latest->front();

    // The first source that answers with draws.
    std::optional<SourceRead> primary;
    std::optional<SourceRead> lastFailed;
    std::size_t next = 0;
    for (; next < options.sources.size(); ++next) {
        SourceId source = options.sources[next];
        SourceRead read =
            readSource(source, newestIssue, readOptions(options, events, source, true));
        if (!read.draws.empty() && !read.reachesStored && source != SourceId::Pages) {
            // New draws that do not join the stored history would leave a gap. (The list pages
            // keep their own end: they say where the reading stopped.)
            read.failure = notReachedNote(newestIssue);
            read.draws.clear();
        }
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
        if (pastDeadline(options) && next + 1 < options.sources.size()) {
            std::string untried;
            for (std::size_t later = next + 1; later < options.sources.size(); ++later) {
                untried +=
                    (untried.empty() ? "" : "、") + std::string(sourceName(options.sources[later]));
            }
            result.failures.push_back(timeLimitNote(options.timeLimitSeconds, untried));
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
    std::map<std::string, std::vector<Draw>> second;
    std::map<std::string, DrawPrizes> secondPrizes;
    if (hasNewDraw(*primary, newestIssue) && next < options.sources.size() && !stopped(options) &&
        !pastDeadline(options)) {
        SourceId source = options.sources[next];
        SourceRead read =
            readSource(source, newestIssue, readOptions(options, events, source, false));
        if (!read.draws.empty()) {
            result.checkedWith = source;
            second = drawsByIssue(read);
            secondPrizes = prizesByIssue(read);
        }
    }

    tell(events.label, storingLabel());
    const std::string readAt = readTimeNow();
    const std::string source(sourceName(primary->source));
    const std::set<std::string> withoutOrder = issuesWithoutDrawnOrder(db);
    // The stored prize rows: a stored draw takes a row only when it has none.
    std::map<std::string, DrawPrizes> storedPrizes;
    if (db.isOpen()) {
        auto rows = readAllPrizes(db);
        if (!rows) {
            return notRead(rows.error());
        }
        storedPrizes = std::move(*rows);
    }
    // The stored draws: their dates keep the order of new ones, their drawn order is filled in.
    std::map<std::string, Draw> stored;
    if (db.isOpen()) {
        auto draws = readDraws(db, std::nullopt);
        if (!draws) {
            return notRead(draws.error());
        }
        for (Draw& draw : *draws) {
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
    std::vector<DrawPrizes> prizeRows;
    // The prizes of a draw that is stored (now or before). A value stored for a draw is never
    // replaced: the first values stored stand (the bundled history's are the official site's),
    // and a source that gives others for any draw is reported. A stored row that
    // lacks values (a source that gives only some grades, or an answer read before every value
    // was published) takes them from a source that agrees with every value it holds. Prizes the
    // checking source gives otherwise are not stored.
    std::map<std::string, std::vector<std::string>> refusedByIssue;  // oldest issue first
    auto noteRefused = [&](const SourceDraw& read) {
        for (const RefusedPrize& refused : read.refusedPrizes) {
            refusedByIssue[read.draw.issue].push_back(
                refusedPrizeNote(read.draw.issue, refused.field, refused.value, refused.reason));
        }
    };
    // The fields refused are named for each row written, and for a new draw left without one.
    auto takePrizes = [&](const SourceDraw& read, bool inserted) {
        if (!read.prizes) {
            if (inserted) {
                noteRefused(read);
            }
            return;
        }
        const auto stored = storedPrizes.find(read.draw.issue);
        if (stored != storedPrizes.end() && !prizesAgree(stored->second, *read.prizes)) {
            result.prizesKept.push_back(read.draw.issue);
            return;
        }
        auto checked = secondPrizes.find(read.draw.issue);
        if (checked != secondPrizes.end() && !prizesAgree(checked->second, *read.prizes)) {
            result.prizesDisputed.push_back(read.draw.issue);
            return;
        }
        if (stored != storedPrizes.end()) {
            DrawPrizes filled = stored->second;
            if (fillUnknown(filled, *read.prizes)) {
                if (filled.source != source && !filled.source.ends_with("+" + source)) {
                    filled.source += "+" + source;  // named once, however often it fills
                }
                filled.readAt = readAt;
                prizeRows.push_back(std::move(filled));
                noteRefused(read);
            }
            return;
        }
        noteRefused(read);
        DrawPrizes row = *read.prizes;
        row.source = source;
        row.readAt = readAt;
        prizeRows.push_back(std::move(row));
    };
    const auto today = localToday();
    // Whether each issue is stored, asked once (inside the transaction).
    std::map<std::string, bool> storedIssues;
    auto isStored = [&](const std::string& issue) {
        auto known = storedIssues.find(issue);
        if (known != storedIssues.end()) {
            return known->second;
        }
        bool answer = true;  // a failed look-up stores nothing: the failure ends the update
        if (!failure) {
            if (auto looked = hasDraw(db, issue); looked) {
                answer = *looked;
            } else {
                failure = looked.error();
            }
        }
        storedIssues.emplace(issue, answer);
        return answer;
    };

    // The draws that may be stored: the first source's possible ones and, of an issue it gives
    // twice, the one the checking source confirms.
    std::vector<SourceDraw> candidates;
    candidates.reserve(primary->draws.size());
    for (const SourceDraw& read : primary->draws) {
        if (drawFault(read.draw, today, game)) {
            ++result.skipped;
        } else {
            candidates.push_back(read);
        }
    }
    // A new issue that the sources leave in doubt is not stored, and no new draw after it is:
    // a gap in the history would shift every back-test over it without a word.
    std::set<std::string> disputed;
    for (const auto& [issue, variants] : primary->conflicts) {
        if (isStored(issue)) {
            continue;
        }
        auto checked = second.find(issue);
        auto settled = std::find_if(variants.begin(), variants.end(), [&](const SourceDraw& read) {
            return checked != second.end() && confirms(checked->second, read.draw);
        });
        if (settled != variants.end() && !drawFault(settled->draw, today, game)) {
            candidates.push_back(*settled);
            result.settled.push_back(issue);
        } else {
            disputed.insert(issue);
            result.conflicts.push_back(SourceConflict{primary->source, issue});
        }
    }
    for (const SourceDraw& read : candidates) {
        auto checked = second.find(read.draw.issue);
        if (checked == second.end() || confirms(checked->second, read.draw) ||
            isStored(read.draw.issue)) {
            continue;
        }
        disputed.insert(read.draw.issue);
        if (checked->second.size() == 1) {
            result.disagreements.push_back(read.draw.issue);
        } else {
            result.conflicts.push_back(SourceConflict{*result.checkedWith, read.draw.issue});
        }
    }
    // A new draw whose date breaks the order of the history is not stored either.
    IssueDates storedDates;
    for (const auto& [issue, draw] : stored) {
        storedDates.emplace(issue, draw.date);
    }
    std::vector<Draw> written;
    for (const SourceDraw& read : candidates) {
        if (!disputed.contains(read.draw.issue) && !isStored(read.draw.issue)) {
            written.push_back(read.draw);
        }
    }
    for (DateOrderRefusal& refused : dateOrderRefusals(storedDates, written)) {
        disputed.insert(refused.issue);
        result.outOfOrder.push_back(std::move(refused.why));
    }
    std::sort(result.disagreements.begin(), result.disagreements.end());
    std::sort(result.conflicts.begin(), result.conflicts.end(),
              [](const SourceConflict& a, const SourceConflict& b) { return a.issue < b.issue; });
    if (!disputed.empty()) {
        result.firstDisputed = *disputed.begin();
    }
    // New draws are stored only as an unbroken run on from the newest stored issue: an issue the
    // source does not give while it gives newer ones holds back every new draw after it.
    std::vector<std::string> newIssues(disputed.begin(), disputed.end());
    for (const SourceDraw& read : candidates) {
        newIssues.push_back(read.draw.issue);
    }
    // The list pages may stop short of the stored history (they say so): their run begins with
    // the oldest draw they give.
    const std::string runFrom = primary->reachesStored ? newestIssue : std::string();
    result.missingIssue =
        firstMissingIssue(runFrom, newIssuesInOrder(std::move(newIssues), newestIssue))
            .value_or("");
    std::optional<std::string> holdAfter;
    if (!disputed.empty()) {
        holdAfter = *disputed.begin();
    }
    if (!result.missingIssue.empty() && (!holdAfter || result.missingIssue < *holdAfter)) {
        holdAfter = result.missingIssue;
    }

    for (const SourceDraw& read : candidates) {
        if (failure) {
            break;
        }
        const std::string& issue = read.draw.issue;
        if (disputed.contains(issue)) {
            continue;
        }
        auto checked = second.find(issue);
        if (!isStored(issue)) {
            if (holdAfter && issue > *holdAfter) {
                ++result.heldBack;
                continue;
            }
            Draw draw = read.draw;
            draw.drawnOrder = read.drawnOrder;
            if (auto added = insertDraw(db, draw); !added) {
                failure = added.error();
            } else if (auto marked = setDrawSource(db, draw.issue, source, readAt); !marked) {
                failure = marked.error();
            } else {
                ++inserted;
                takePrizes(read, true);
            }
            continue;
        }
        // A stored draw takes the source's prizes only when the source gives the stored draw
        // (and the checking source agrees with it); the stored numbers are read only for a draw
        // that still lacks its prizes.
        if (read.prizes && (checked == second.end() || confirms(checked->second, read.draw))) {
            if (storedPrizes.contains(issue)) {
                takePrizes(read, false);  // compared, never replaced
            } else if (auto old = readDraw(db, issue); !old) {
                failure = old.error();
                break;
            } else if (*old && sameNumbers(**old, read.draw)) {
                takePrizes(read, false);
            }
        }
        // A stored draw stays as it is; it takes the drawn order only from a source that agrees
        // with it (and with the checking source, when that gives the issue).
        if (auto old = stored.find(issue);
            read.drawnOrder && withoutOrder.contains(issue) && old != stored.end() &&
            sameNumbers(old->second, read.draw) &&
            (checked == second.end() || confirms(checked->second, read.draw))) {
            if (auto filled = fillDrawnOrder(db, issue, *read.drawnOrder); !filled) {
                failure = filled.error();
            } else {
                ++ordersFilled;
            }
        }
    }
    if (!failure && !prizeRows.empty()) {
        // Inside the update's transaction: a failure here stores no draw either.
        if (auto written = storePrizes(db, prizeRows); !written) {
            failure = written.error();
        }
    }
    if (!failure && options.beforeCommit && (inserted > 0 || ordersFilled > 0)) {
        if (auto done = options.beforeCommit(); !done) {
            failure = done.error();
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
    result.prizesStored = static_cast<int>(prizeRows.size());
    for (auto& [issue, notes] : refusedByIssue) {
        result.prizesRefused.insert(result.prizesRefused.end(), notes.begin(), notes.end());
    }
    result.label = finalLabel(result);
    return result;
}

}  // namespace strikeout
