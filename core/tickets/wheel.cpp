#include "core/tickets/wheel.h"

#include <algorithm>

#include "core/tickets/covering_bounds.h"
#include "core/tickets/known_designs.h"
#include "core/tickets/number_pool.h"

namespace strikeout {
namespace {

constexpr std::string_view kSearched = "搜索";

std::vector<std::array<int, kMostRedsDrawn>> sortedTickets(const std::vector<NumberSet>& reds) {
    std::vector<std::array<int, kMostRedsDrawn>> tickets;
    tickets.reserve(reds.size());
    for (NumberSet ticket : reds) {
        tickets.push_back(sixOf(ticket));
    }
    std::sort(tickets.begin(), tickets.end());
    return tickets;
}

}  // namespace

Result<Wheel> buildWheel(const WheelRequest& request, const CancelFlag* cancel,
                         const CoverSearchProgressFn& progress) {
    const Game& game = *request.game;
    auto pool = makeNumberPool(request.numbers, {}, game);
    if (!pool) {
        return Error{pool.error()};
    }
    if (request.guarantee.m > game.redsDrawn) {
        return Error{std::string(game.name) + "一注只有 " + std::to_string(game.redsDrawn) + " 个" +
                     redNumbersWord(game) + "，没有" + guaranteeName(request.guarantee)};
    }
    Wheel wheel;
    wheel.task = WheelTask{pool->reds, request.guarantee, request.filters, &game};
    const WheelTask& task = wheel.task;
    const int v = task.v();
    const int k = task.k();
    const Guarantee g = task.guarantee;
    const bool plainCovering = g.isCovering() && !task.filtered();
    if (plainCovering) {
        wheel.lowerBound = schonheimBound(v, k, g.t);
        wheel.record = coveringRecord(v, g.t, k);
    }

    CoverSearchOptions options;
    options.seed = request.seed;
    options.seconds = request.seconds;
    options.secondsPerReading = request.secondsPerReading;
    // A covering stops at its bound or its record: nothing smaller is known to exist.
    options.target = plainCovering ? std::max(*wheel.lowerBound, wheel.record.value_or(0)) : 0;
    options.stallSeconds = request.seconds / 5;
    wheel.source = kSearched;
    // A construction serves as the wheel when it is as small as the target, and as the search's
    // start otherwise (a covering of t-subsets is a lotto design for every m >= t).
    if (!task.filtered()) {
        if (const auto known = knownCovering(v, k, g.t)) {
            std::vector<NumberSet> reds;
            for (NumberSet ticket : known->tickets) {
                reds.push_back(task.redsOf(ticket));
            }
            if (checkWheel(task, reds).holds) {
                options.start = known->tickets;
                if (plainCovering &&
                    static_cast<std::int64_t>(known->tickets.size()) <= options.target) {
                    wheel.source = known->name;
                }
            }
        }
    }
    std::vector<NumberSet> found = options.start;
    if (wheel.source == kSearched) {
        auto searched = searchCover(task, options, cancel, progress);
        if (!searched) {
            return Error{searched.error()};
        }
        found = std::move(searched->tickets);
        wheel.stopped = searched->cancelled;
        wheel.seconds = searched->seconds;
        if (!options.start.empty() && found.size() >= options.start.size()) {
            wheel.source = knownCovering(v, k, g.t)->name;
        }
    }
    std::vector<NumberSet> reds;
    reds.reserve(found.size());
    for (NumberSet ticket : found) {
        reds.push_back(task.redsOf(ticket));
    }
    wheel.check = checkWheel(task, reds);
    if (!wheel.check.holds) {
        return Error{"旋转矩阵没有通过验证，不予显示：" + checkText(wheel.check)};
    }
    wheel.tickets = sortedTickets(reds);
    return wheel;
}

std::string wheelStatement(const Wheel& wheel) {
    const Guarantee g = wheel.task.guarantee;
    const Game& game = *wheel.task.game;
    const std::string drawn = "所选 " + std::to_string(wheel.task.v()) + " 个号码中开出 " +
                              std::to_string(g.m) + " 个" + redNumbersWord(game) +
                              "时，至少有一注中其中 " + std::to_string(g.t) + " 个";
    if (!wheel.task.filtered()) {
        return guaranteeName(g) + "：" + drawn;
    }
    return guaranteeName(g) + "：开奖" + std::string(game.words.red) + "符合全部缩水条件、且" +
           drawn + "；不符合条件的开奖不作保证";
}

}  // namespace strikeout
