#include "core/tickets/wheel.h"

#include <algorithm>

#include "core/tickets/covering_bounds.h"
#include "core/tickets/known_designs.h"
#include "core/tickets/number_pool.h"

namespace strikeout {
namespace {

constexpr std::string_view kSearched = "搜索";

// The request's bankers as a set: reds of the game, each once, none in the pool, fewer than a
// ticket's reds.
Result<NumberSet> wheelBankers(const WheelRequest& request) {
    const Game& game = *request.game;
    NumberSet bankers = 0;
    for (int n : request.bankers) {
        if (!game.isRed(n)) {
            return Error{"胆码 " + std::to_string(n) + " 不在 1–" + std::to_string(game.reds) +
                         " 之内"};
        }
        if ((bankers & bitOf(n)) != 0) {
            return Error{"胆码 " + std::to_string(n) + " 给了两次"};
        }
        if (std::find(request.numbers.begin(), request.numbers.end(), n) != request.numbers.end()) {
            return Error{"号码 " + std::to_string(n) + " 既是胆码又在所选号码里"};
        }
        bankers |= bitOf(n);
    }
    if (countOf(bankers) >= game.redsDrawn) {
        return Error{"胆码要少于 " + std::to_string(game.redsDrawn) + " 个（现在 " +
                     std::to_string(countOf(bankers)) + " 个）"};
    }
    return bankers;
}

// The pool of a wheel with bankers: reds of the game, each once, enough to fill a ticket's places
// left.
Result<NumberPool> dragPool(const WheelRequest& request, int bankers) {
    const Game& game = *request.game;
    std::vector<int> drags = request.numbers;
    std::sort(drags.begin(), drags.end());
    if (const auto twice = std::adjacent_find(drags.begin(), drags.end()); twice != drags.end()) {
        return Error{"号码 " + std::to_string(*twice) + " 给了两次"};
    }
    for (int n : drags) {
        if (!game.isRed(n)) {
            return Error{"号码 " + std::to_string(n) + " 不在 1–" + std::to_string(game.reds) +
                         " 之内"};
        }
    }
    const int places = game.redsDrawn - bankers;
    if (static_cast<int>(drags.size()) < places) {
        return Error{std::string(game.words.red) + "除胆码外至少要 " + std::to_string(places) +
                     " 个（现在 " + std::to_string(drags.size()) + " 个）"};
    }
    return NumberPool{std::move(drags), {}};
}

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

Result<WheelTask> wheelTaskOf(const WheelRequest& request) {
    const Game& game = *request.game;
    auto bankers = wheelBankers(request);
    if (!bankers) {
        return Error{bankers.error()};
    }
    auto pool = request.bankers.empty() ? makeNumberPool(request.numbers, {}, game)
                                        : dragPool(request, countOf(*bankers));
    if (!pool) {
        return Error{pool.error()};
    }
    if (request.guarantee.m > game.redsDrawn) {
        return Error{std::string(game.name) + "一注只有 " + std::to_string(game.redsDrawn) + " 个" +
                     redNumbersWord(game) + "，没有" + guaranteeName(request.guarantee)};
    }
    const int places = game.redsDrawn - countOf(*bankers);
    if (request.guarantee.t > places || request.guarantee.m > static_cast<int>(pool->reds.size())) {
        return Error{"有 " + std::to_string(countOf(*bankers)) + " 个胆码，一注只有 " +
                     std::to_string(places) + " 个位置给所选的 " +
                     std::to_string(pool->reds.size()) + " 个号码，没有" +
                     guaranteeName(request.guarantee)};
    }
    return WheelTask{pool->reds, request.guarantee, request.filters, &game, *bankers};
}

Result<Wheel> buildWheel(const WheelRequest& request, const CancelFlag* cancel,
                         const CoverSearchProgressFn& progress) {
    auto made = wheelTaskOf(request);
    if (!made) {
        return Error{made.error()};
    }
    Wheel wheel;
    wheel.task = std::move(*made);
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
                reds.push_back(task.ticketOf(ticket));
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
        reds.push_back(task.ticketOf(ticket));
    }
    wheel.check = checkWheel(task, reds);
    if (!wheel.check.holds) {
        return Error{"旋转矩阵没有通过验证，不予显示：" + checkText(wheel.check)};
    }
    wheel.tickets = sortedTickets(reds);
    return wheel;
}

std::string wheelBankersHint(const Game& game) {
    return "旋转矩阵的胆码：每注都有的" + redNumbersWord(game) + "（1–" +
           std::to_string(game.redsDrawn - 1) + " 个）；矩阵只转所选的其他号码，保证只说它们";
}

std::string wheelSecondsHint() {
    return "搜索的工作量，按普通电脑的秒数计（不看时钟）：同样的号码和保证在任何电脑上都得到同样的"
           "旋转矩阵";
}

std::string bankersNeedAWheelText() {
    return "胆码只用于旋转矩阵：请选一个旋转矩阵，或清空胆码";
}

std::string wheelStatement(const Wheel& wheel) {
    const Guarantee g = wheel.task.guarantee;
    const Game& game = *wheel.task.game;
    const std::string bankers =
        wheel.task.bankers != 0
            ? "胆码 " + numbersText(numbersOf(wheel.task.bankers)) + " 每注都有；"
            : "";
    const std::string drawn = "所选 " + std::to_string(wheel.task.v()) + " 个号码中开出 " +
                              std::to_string(g.m) + " 个" + redNumbersWord(game) +
                              "时，至少有一注中其中 " + std::to_string(g.t) + " 个";
    if (!wheel.task.filtered()) {
        return guaranteeName(g) + "：" + bankers + drawn;
    }
    return guaranteeName(g) + "：" + bankers + "开奖" + std::string(game.words.red) +
           "符合全部缩水条件、且" + drawn + "；不符合条件的开奖不作保证";
}

}  // namespace strikeout
