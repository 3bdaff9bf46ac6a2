#pragma once
// The strategy in money: "had I followed these kills (or picks) and bought tickets from what they
// left, what would I have spent and won?" The strategy back-test names balls before each target
// draw; the pool they leave (a kill: the balls of the colour not named; a pick: the balls named)
// becomes tickets by a ticket rule, and the tickets are replayed in money against the target
// draw alone (core/prizes: its own amounts, and by chance the same tickets against random draws).
//
// The tickets are the game's: 双色球 six reds and a blue, 大乐透 five front numbers and two back
// numbers (here too "reds" are the front numbers and "blues" the back ones), at the game's price
// and, where the game has it and the player asks, with 追加. The other colour is fixed by the
// player: a red strategy buys each red set with the given blues (each choice of a ticket's blues
// from them), a blue strategy buys the given reds (all their combinations, or the wheel on them)
// with the blues left. A target whose pool is too small for one ticket (fewer reds or blues than
// a ticket holds) buys nothing: it is counted, not an error.
//
// Ticket rules:
// - all combinations of the pool's reds (C(v,k) red sets, k a ticket's reds) that the filters
//   keep, times the choices of blues;
// - a wheel 中m保t on the pool's reds: one proved wheel per pool size v and guarantee, built on
//   the numbers 1..v with a search bounded by counted work and mapped onto each pool of v numbers
//   by putting the pool's i-th smallest number in place of i (a relabelling keeps the proved
//   guarantee); with filters, the wheel's tickets that the filters keep (the guarantee is not
//   claimed for them).
// A target whose tickets exceed the cap fails the whole run, naming the target and the count: a
// money total that left out the dearest targets would not be the strategy's. estimateTickets
// tells, before anything is bought, what each target's pool comes to and every target over it,
// a wheel's by the fewest tickets it can have: such a run is refused before any wheel is sought.
//
// Plain values and functions; any thread. A page runs them on its job runner with a CancelFlag.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/strategy_backtest.h"
#include "core/common/cancellation.h"
#include "core/common/result.h"
#include "core/db/prize_table.h"
#include "core/history/draw_history.h"
#include "core/prizes/chance_band.h"
#include "core/prizes/money_replay.h"
#include "core/tickets/guarantee.h"
#include "core/tickets/red_filter.h"
#include "core/tickets/red_set.h"
#include "core/tickets/ticket_plan.h"

namespace strikeout {

enum class TicketRuleKind { AllCombinations, Wheel };

// The most tickets one target may buy unless the player allows more: 200,000 元 a draw.
inline constexpr std::int64_t kDefaultMaxTickets = 100'000;
// The time each distinct wheel's search may take before its proof, in seconds counted from its
// work (search_support.h), not the wall clock's: a strategy buys the same wheels, and comes to
// the same money, on any machine at any load. A longer search finds wheels a few percent
// smaller, which moves cost, won and chance alike.
inline constexpr double kStrategyWheelSeconds = 0.2;

struct TicketRule {
    TicketRuleKind kind = TicketRuleKind::AllCombinations;
    Guarantee guarantee;                           // a wheel's 中m保t
    std::vector<RedFilter> filters;                // the reds each ticket must pass
    std::int64_t maxTickets = kDefaultMaxTickets;  // a target's tickets, at most
    double wheelSeconds = kStrategyWheelSeconds;   // above 0
    std::uint64_t seed = 1;                        // of the wheel search
};

// "all" (every combination) or "wheel:M:T" (a wheel 中M保T of the game's tickets). Fails saying
// what is allowed.
Result<TicketRule> parseTicketRule(std::string_view text, const Game& game = kShuangseqiu);
// "all" or "wheel:6:5", as parseTicketRule reads it.
std::string ticketRuleText(const TicketRule& rule);

struct StrategyMoneySettings {
    TicketRule rule;
    // A red strategy's blues, of the game's back numbers (each red set with each choice of a
    // ticket's blues from them).
    std::vector<int> blues;
    // A blue strategy's reds: a ticket's count or more of the game's front numbers.
    std::vector<int> reds;
    bool addOn = false;  // the tickets are bought with 追加 (a game that has it)
};

// A wheel the run built and proved, used for every pool of its size.
struct WheelUsed {
    int numbers = 0;  // v
    Guarantee guarantee;
    std::int64_t size = 0;       // red sets
    std::int64_t cases = 0;      // cases of its proof, every one held
    bool searchStopped = false;  // the bounded search ended before it was done; still proved
};

// The pool a target leaves: reds and blues, smallest first.
struct TargetPool {
    std::vector<int> reds;
    std::vector<int> blues;
};
TargetPool targetPool(const StrategyResult& strategy, const StrategyTarget& target,
                      const StrategyMoneySettings& settings);

// What each target would buy, worked out from its pool before any ticket is listed: all
// combinations of the pool's reds times its blues. That is the count itself for all
// combinations without filters, and the most it can be with filters or a wheel (a wheel's size
// is known only once it is built).
struct TargetTickets {
    std::string issue;
    std::int64_t tickets = 0;  // 0: the pool buys nothing
    // A wheel without filters: the fewest tickets it can come to (fewestWheelTickets times the
    // choices of blues); 0 otherwise.
    std::int64_t least = 0;
};

struct TicketsEstimate {
    const Game* game = &kShuangseqiu;    // whose tickets
    std::vector<TargetTickets> targets;  // as the strategy's: newest first
    bool exact = true;                   // all combinations without filters
    std::int64_t cap = kDefaultMaxTickets;
    std::string wheel;  // the wheel's name, "旋转矩阵中5保5", or empty
    // The targets known to be over the cap before anything is bought: exact counts, and wheels
    // whose fewest tickets are over it.
    std::vector<TargetTickets> overCap;
};
TicketsEstimate estimateTickets(const StrategyResult& strategy,
                                const StrategyMoneySettings& settings);

// The estimate in words over the targets that buy, e.g. "每期注数：最少 5,376 注，最多 620,160
// 注，平均 88,230 注"; bounds say they count all combinations.
std::string ticketsEstimateText(const TicketsEstimate& estimate);

// The targets over the cap in words, naming each (the first ten, then how many more) with its
// count: "有 3 期超过每期上限 100,000 注，没有按钱回测：2026096 要买 620,160 注、…；可以多杀
// 号码、少配蓝球（红球）、改用旋转矩阵或提高上限" (in the game's words); for a wheel, by its fewest
// tickets: "…：2026096 的号码做旋转矩阵中5保5至少要 324,632 注、…；…、改用较弱的保证或提高上限".
std::string overCapTargetsText(const TicketsEstimate& estimate);

// Makes each pool's tickets of the game by a rule, and keeps every wheel it builds for the next
// pool of the same size. One thread at a time.
class PoolTickets {
public:
    explicit PoolTickets(TicketRule rule, const Game& game = kShuangseqiu,
                         const CancelFlag* cancel = nullptr);

    // The tickets of a pool of a ticket's reds and blues or more. `issue` names the target in the
    // refusal of a pool over the cap. Fails too when a wheel cannot be built or is stopped.
    Result<TicketPlan> plan(const TargetPool& pool, const std::string& issue);
    // The wheels built so far, smallest pool first.
    std::vector<WheelUsed> wheels() const;

private:
    Result<const std::vector<NumberSet>*> wheelPositions(int v);

    TicketRule rule_;
    const Game* game_;
    const CancelFlag* cancel_;
    std::map<int, std::vector<NumberSet>> built_;  // by pool size: tickets as positions 0..v-1
    std::vector<WheelUsed> used_;
};

struct TargetMoney {
    std::string issue;
    std::vector<int> reds;       // the pool's reds
    std::vector<int> blues;      // the pool's blues
    bool boughtNothing = false;  // the pool was too small for one ticket (or filtered away)
    MoneyReplay money;           // against the target draw alone; empty when nothing was bought
};

struct StrategyMoney {
    const Game* game = &kShuangseqiu;  // whose tickets were bought
    TicketRule rule;
    std::vector<TargetMoney> targets;  // as the strategy's targets: newest first
    // Summed over the targets: tickets is every ticket bought, draws the targets that bought;
    // perDraw holds each target that bought, oldest first.
    MoneyReplay total;
    int boughtNothing = 0;
    std::vector<WheelUsed> wheels;  // each built once, smallest pool first
    std::string verdict;            // moneyVerdict(total)
    // The same tickets against random draws at the targets (playsBands): the band of the whole
    // total, and of the total up to each target, oldest first as cumulativeMoney.
    ChanceBand band;
    std::vector<ChanceBand> bands;
};

struct StrategyMoneyOptions {
    ProgressFn progress;  // (steps done, steps): each target, then the band as many again
    const CancelFlag* cancel = nullptr;
};

// The strategy's targets in money, each target judged by the prize rule in force at its issue
// with the pool before it (the draw before it's pool after). `prizes`: each draw's prize data by
// issue. Fails on a red strategy without a ticket's blues (or with a number no blue of the
// game), a blue strategy without a ticket's reds or more, 追加 asked of a game without it, a
// target whose issue no prize rule covers, a target over the cap (a wheel's known before any is
// sought: estimateTickets), a wheel that cannot be built, and when stopped.
Result<StrategyMoney> strategyInMoney(const StrategyResult& strategy, const DrawHistory& history,
                                      const std::map<std::string, DrawPrizes>& prizes,
                                      const StrategyMoneySettings& settings,
                                      const StrategyMoneyOptions& options = {});

struct StrategyWithMoney {
    StrategyResult strategy;
    StrategyMoney money;
};

// The strategy back-test of the library, then its money; progress runs over the formulas and
// then the targets as one count.
Result<StrategyWithMoney> runStrategyInMoney(const std::vector<LibraryFormula>& library,
                                             const DrawHistory& history,
                                             const StrategySettings& settings,
                                             const std::map<std::string, DrawPrizes>& prizes,
                                             const StrategyMoneySettings& money,
                                             const StrategyOptions& options = {});

// One replayed target on the way from the oldest to the newest: the money so far.
struct MoneyPoint {
    std::string issue;
    std::int64_t cost = 0;  // 元
    std::int64_t won = 0;   // 元, known amounts
    double expectedByChance = 0;
};
// The cumulative cost, won and expected money over the targets, oldest first (a target that
// bought nothing adds nothing but keeps its place).
std::vector<MoneyPoint> cumulativeMoney(const StrategyMoney& money);

}  // namespace strikeout
