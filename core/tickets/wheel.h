#pragma once
// Wheels (旋转矩阵): a small set of tickets over the pool's reds with a proved guarantee 中m保t.
// buildWheel takes a known construction where one serves, otherwise searches (cover_search.h),
// and proves the result case by case (wheel_check.h); it returns no wheel that does not hold.
//
// Runs on the calling thread for up to `seconds` of counted work (plus the proof): a page runs it
// on a worker thread with a CancelFlag and shows the progress. A cancelled search still gives the
// smallest wheel it had found, proved like any other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/tickets/cover_search.h"
#include "core/tickets/wheel_check.h"
#include "core/tickets/wheel_task.h"

namespace strikeout {

struct WheelRequest {
    std::vector<int> numbers;        // the pool's reds: a ticket's count or more of the game's
    Guarantee guarantee;             // 中m保t
    std::vector<RedFilter> filters;  // the wheel serves the draws these keep; none: every draw
    std::uint64_t seed = 1;
    // Counted from the search's work, not the wall clock's (search_support.h): the same request
    // gives the same wheel everywhere.
    double seconds = kDefaultWheelSeconds;
    const Game* game = &kShuangseqiu;
    // Reds on every ticket (胆), none among `numbers`, fewer than a ticket's reds; the wheel is
    // built on `numbers` with the places left, and its guarantee speaks of them.
    std::vector<int> bankers;
};

struct Wheel {
    WheelTask task;
    // Reds, smallest first (a game of five leaves the sixth place 0); tickets in order.
    std::vector<std::array<int, kMostRedsDrawn>> tickets;
    // For a covering (t = m) without filters: the Schönheim bound, and the best size on record
    // when one is held (covering_bounds.h). None otherwise.
    std::optional<std::int64_t> lowerBound;
    std::optional<std::int64_t> record;
    WheelCheck check;      // the proof; check.holds is true for every wheel returned
    std::string source;    // "搜索" or the construction it came from
    bool stopped = false;  // the search was cancelled; this is the best it had
    double seconds = 0;    // spent searching
};

// The task of a request; fails saying why the request is no wheel (pool, bankers, guarantee: with
// d bankers a ticket holds at most redsDrawn − d of the pool, so t can be no more).
Result<WheelTask> wheelTaskOf(const WheelRequest& request);

// Builds and proves a wheel. Fails for a request that is no wheel (wheelTaskOf), when the
// filters leave some case that no ticket they keep can hold, when cancelled before any wheel
// was found, or when the wheel found does not hold (never shown).
Result<Wheel> buildWheel(const WheelRequest& request, const CancelFlag* cancel = nullptr,
                         const CoverSearchProgressFn& progress = {});

// The bankers of a wheel, said where they are typed: "旋转矩阵的胆码：每注都有的红球（1–5 个）；
// 矩阵只转所选的其他号码，保证只说它们"; and why bankers without a wheel are refused.
std::string wheelBankersHint(const Game& game);
// What the search's seconds are: "搜索的工作量，按普通电脑的秒数计（不看时钟）：同样的号码和保证在
// 任何电脑上都得到同样的旋转矩阵".
std::string wheelSecondsHint();
std::string bankersNeedAWheelText();

// What the wheel guarantees, in one plain-Chinese line: "中6保5：所选 10 个号码中开出 6 个红球
// 时，至少有一注中其中 5 个" (大乐透: "… 开出 5 个前区号码时 …"), with the filters' limit when it
// has filters; a wheel with bankers names them first: "中4保3：胆码 01 02 每注都有；所选 10 个号码
// 中开出 4 个红球时，至少有一注中其中 3 个".
std::string wheelStatement(const Wheel& wheel);

}  // namespace strikeout
