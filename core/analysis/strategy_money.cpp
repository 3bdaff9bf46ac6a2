/*
 * Works out what a strategy back-test's named balls would have cost and won in money. For each
 * target, targetPool takes the pool the kills or picks leave plus the player's other colour, and
 * PoolTickets turns that pool into a ticket plan: either all combinations, or a cached wheel
 * relabelled onto the pool. replayPlays then prices the plan against the target draw.
 * strategyInMoney checks the settings and refuses over-cap targets up front through
 * estimateTickets. It then walks the targets oldest first, sums each replay into the total, and
 * gathers every bought play with its draws for playsBands. runStrategyInMoney chains the back-test
 * and this step under one progress count, and cumulativeMoney turns the newest-first targets into
 * running sums.
 */
#include "core/analysis/strategy_money.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/analysis/analysis_messages.h"
#include "core/calls/call_rule.h"
#include "core/common/game_rules.h"
#include "core/common/number_text.h"
#include "core/common/utf8_text.h"
#include "core/prizes/draw_payouts.h"
#include "core/prizes/play_chance.h"
#include "core/prizes/prize_rules.h"
#include "core/tickets/covering_bounds.h"
#include "core/tickets/number_pool.h"
#include "core/tickets/red_set.h"
#include "core/tickets/ticket_plan.h"
#include "core/tickets/wheel.h"

namespace strikeout {
namespace {

// parseTicketRule and ticketRuleText both use these two spellings, so "all" and the "wheel:"
// prefix are matched exactly, with no case folding or trimming.
constexpr std::string_view kAll = "all";
constexpr std::string_view kWheelPrefix = "wheel:";

bool has(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The balls of the colour a strategy's named keys leave: a kill keeps those not named, a pick
// those named. Blue classes (单双, 大小) name every blue of the class.
std::vector<int> ballsLeft(const StrategyResult& strategy, const StrategyTarget& target) {
    const bool red = strategy.ball == Ball::Red;
    const int most = red ? strategy.game->reds : strategy.game->blues;
    // A tail kill's named keys are already balls; a blue class's are class keys.
    const CallRule keys = (red || strategy.kind == FormulaKind::Tail
                               ? CallRule::red()
                               : CallRule::blue(strategy.blueMode.value_or(BlueMode::SingleNumber)))
                              .of(*strategy.game);
    // A kill keeps a ball whose key is not named; a pick keeps a ball whose key is named. Several
    // blues can share one class key, so naming that key keeps or drops all of them together.
    // Example: a kill whose keys match balls 1 and 2 of 33 leaves balls 3 through 33, which is 31
    // balls.
    const bool picks = strategy.kind == FormulaKind::Pick;
    std::vector<int> balls;
    for (int n = 1; n <= most; ++n) {
        if (has(target.named, callKey(keys, n)) == picks) {
            balls.push_back(n);
        }
    }
    return balls;
}

// The refusal text for one target over the cap, used by both cap checks in PoolTickets::plan.
std::string overCapText(const std::string& issue, std::int64_t tickets, std::int64_t cap) {
    return "目标期 " + issue + " 的号码要买 " + std::to_string(tickets) + " 注，超过每期上限 " +
           std::to_string(cap) + " 注";
}

// Folds one target's replay into the running total. Counts and amounts add, and the per-grade
// arrays add element by element over the total's sizes. grades keeps the larger of the two values.
// perDraw is appended, so the total's perDraw follows the order in which targets are added.
void addReplay(MoneyReplay& total, const MoneyReplay& one) {
    total.draws += one.draws;
    total.tickets += one.tickets;
    total.cost += one.cost;
    total.won += one.won;
    total.unknownAmounts += one.unknownAmounts;
    for (std::size_t g = 0; g < total.wins.size(); ++g) {
        total.wins[g] += one.wins[g];
        total.expectedWins[g] += one.expectedWins[g];
    }
    total.expectedByChance += one.expectedByChance;
    total.drawsWithoutPrizes += one.drawsWithoutPrizes;
    total.drawsFloatingUnknown += one.drawsFloatingUnknown;
    total.drawsPayingOccasional += one.drawsPayingOccasional;
    total.grades = std::max(total.grades, one.grades);
    for (std::size_t g = 0; g < total.moreWins.size(); ++g) {
        total.moreWins[g] += one.moreWins[g];
        total.moreExpectedWins[g] += one.moreExpectedWins[g];
    }
    total.drawsTierUnknown += one.drawsTierUnknown;
    total.perDraw.insert(total.perDraw.end(), one.perDraw.begin(), one.perDraw.end());
}

// Checks the colour the strategy does not name, which the player supplies. A red strategy needs
// every given blue to be a blue of the game, and at least as many as a ticket holds. A blue
// strategy's reds go to makeNumberPool with no blues, and its error is passed on under the blue
// strategy's wording.
Status checkOtherColour(const Game& game, const StrategyResult& strategy,
                        const StrategyMoneySettings& settings) {
    const std::string red(game.words.red);
    const std::string blue(game.words.blue);
    if (strategy.ball == Ball::Red) {
        for (const int number : settings.blues) {
            if (!game.isBlue(number)) {
                return Error{blue + "要在 1 到 " + std::to_string(game.blues) + " 之间：" +
                             std::to_string(number)};
            }
        }
        if (static_cast<int>(settings.blues.size()) < game.bluesDrawn) {
            return Error{red + "策略要给出每注配的" + blue +
                         (game.bluesDrawn > 1 ? "，至少 " + std::to_string(game.bluesDrawn) + " 个"
                                              : std::string())};
        }
        return success();
    }
    if (auto pool = makeNumberPool(settings.reds, {}, game); !pool) {
        return Error{blue + "策略要给出" + red + "：" + pool.error()};
    }
    return success();
}

// The target draw as the draw table lists it, and the draw before it, whose pool after is the
// pool before the target; the target alone when it is the oldest.
std::vector<Draw> targetAndBefore(const DrawHistory& history, std::size_t index) {
    // At most two rows, index and index + 1; the size bound drops the second row when index is the
    // last row.
    std::vector<Draw> draws;
    for (std::size_t i = index; i < history.size() && i <= index + 1; ++i) {
        Draw draw{history.issue(i), {}, history.reds(i), history.blue(i), {}};
        if (history.game().bluesDrawn > 1) {
            // Only games drawing more than one back ball read the second back ball's column; other
            // games leave blue2 at its default.
            draw.blue2 = history.ballBytes(kFirstBackBall + 1)[i];
        }
        draws.push_back(std::move(draw));
    }
    return draws;
}

}  // namespace

// Accepts exactly "all", or the "wheel:" prefix followed by whatever parseGuarantee accepts. Any
// other text fails, naming the allowed forms and quoting the input. A parsed rule keeps the
// default filters, cap, seconds and seed.
Result<TicketRule> parseTicketRule(std::string_view text, const Game& game) {
    TicketRule rule;
    if (text == kAll) {
        return rule;
    }
    if (text.substr(0, kWheelPrefix.size()) == kWheelPrefix) {
        auto guarantee = parseGuarantee(text.substr(kWheelPrefix.size()), game);
        if (!guarantee) {
            return Error{guarantee.error()};
        }
        rule.kind = TicketRuleKind::Wheel;
        rule.guarantee = *guarantee;
        return rule;
    }
    // The example is the game's strongest wheel but one: 6:5, 大乐透 5:4.
    const std::string example =
        std::to_string(game.redsDrawn) + ":" + std::to_string(game.redsDrawn - 1);
    return Error{"投注方式是 all（全部组合）或 wheel:M:T（旋转矩阵中M保T，如 wheel:" + example +
                 "）：" + quotedInput(text)};
}

std::string ticketRuleText(const TicketRule& rule) {
    return rule.kind == TicketRuleKind::AllCombinations
               ? std::string(kAll)
               : std::string(kWheelPrefix) + guaranteeText(rule.guarantee);
}

// The strategy's own colour comes from ballsLeft, and the other colour comes straight from the
// settings. Both are sorted because the wheel relabelling puts the i-th entry of reds in place of
// position i.
TargetPool targetPool(const StrategyResult& strategy, const StrategyTarget& target,
                      const StrategyMoneySettings& settings) {
    TargetPool pool;
    if (strategy.ball == Ball::Red) {
        pool.reds = ballsLeft(strategy, target);
        pool.blues = settings.blues;
    } else {
        pool.reds = settings.reds;
        pool.blues = ballsLeft(strategy, target);
    }
    std::sort(pool.reds.begin(), pool.reds.end());
    std::sort(pool.blues.begin(), pool.blues.end());
    return pool;
}

// game and cancel are held by pointer, so both must outlive the instance.
PoolTickets::PoolTickets(TicketRule rule, const Game& game, const CancelFlag* cancel)
    : rule_(std::move(rule)), game_(&game), cancel_(cancel) {}

// Returns the wheel for pool size v as positions 0..v-1, building it on the numbers 1..v the first
// time and caching it in built_. The cache is keyed by v alone because rule_, and with it the
// guarantee and seed, is fixed for the instance. The pointer returned points into a std::map,
// whose elements stay in place as others are added.
Result<const std::vector<NumberSet>*> PoolTickets::wheelPositions(int v) {
    if (const auto found = built_.find(v); found != built_.end()) {
        return &found->second;
    }
    WheelRequest request;
    for (int i = 1; i <= v; ++i) {
        request.numbers.push_back(i);
    }
    request.guarantee = rule_.guarantee;
    request.seed = rule_.seed;
    request.game = game_;
    // Counted seconds: the same wheel for the same pool size whatever the machine is doing.
    request.seconds = rule_.wheelSeconds;
    auto wheel = buildWheel(request, cancel_);
    if (cancel_ != nullptr && cancel_->isCancelled()) {
        return Error{analysis_messages::kStopped};  // a stopped search's wheel is not kept
    }
    if (!wheel) {
        return Error{wheel.error()};
    }
    std::vector<NumberSet> tickets;
    tickets.reserve(wheel->tickets.size());
    for (const auto& reds : wheel->tickets) {
        // On the numbers 1..v, number i is position i - 1.
        tickets.push_back(setOf(std::vector<int>(reds.begin(), reds.end())) >> 1);
    }
    // One used_ entry is added for each v actually built, so wheels() lists each distinct wheel
    // once, however many pools reuse it.
    used_.push_back({v, rule_.guarantee, static_cast<std::int64_t>(tickets.size()),
                     wheel->check.cases, wheel->stopped});
    return &built_.emplace(v, std::move(tickets)).first->second;
}

// Returns a sorted copy; used_ itself stays in build order.
std::vector<WheelUsed> PoolTickets::wheels() const {
    std::vector<WheelUsed> wheels = used_;
    std::sort(wheels.begin(), wheels.end(),
              [](const WheelUsed& a, const WheelUsed& b) { return a.numbers < b.numbers; });
    return wheels;
}

// Callers pass a pool with at least a ticket's reds and blues. For all combinations without
// filters the count is exact and refused before listing. Example: 10 reds and 2 blues in a
// six-red, one-blue game give C(10,6) × C(2,1) = 210 × 2 = 420 tickets. A wheel's tickets are
// relabelled and kept only if every filter passes. The check at the end covers what the early one
// cannot: filtered combinations and wheels.
Result<TicketPlan> PoolTickets::plan(const TargetPool& pool, const std::string& issue) {
    TicketPlan plan;
    plan.blues = pool.blues;
    plan.game = game_;
    const int v = static_cast<int>(pool.reds.size());
    if (rule_.kind == TicketRuleKind::AllCombinations) {
        const std::int64_t all = binomial(v, game_->redsDrawn) *
                                 binomial(static_cast<int>(pool.blues.size()), game_->bluesDrawn);
        // Without filters the count is known before any set is listed.
        if (all > rule_.maxTickets && rule_.filters.empty()) {
            return Error{overCapText(issue, all, rule_.maxTickets)};
        }
        plan.redSets =
            fullCombination(NumberPool{pool.reds, pool.blues}, rule_.filters, *game_).redSets;
    } else {
        auto positions = wheelPositions(v);
        if (!positions) {
            return Error{positions.error()};
        }
        // The pool's i-th smallest number takes the place of position i.
        const WheelTask relabel{pool.reds, rule_.guarantee, {}, game_};
        plan.redSets.reserve((*positions)->size());
        for (const NumberSet ticket : **positions) {
            const NumberSet reds = relabel.redsOf(ticket);
            if (keptByAll(rule_.filters, sixOf(reds), *game_)) {
                plan.redSets.push_back(reds);
            }
        }
    }
    if (plan.count() > rule_.maxTickets) {
        return Error{overCapText(issue, plan.count(), rule_.maxTickets)};
    }
    return plan;
}

// Counts each target's tickets from pool sizes alone, listing and building nothing. exact holds
// only for unfiltered all-combinations. least is worked out only for an unfiltered wheel, so with
// filters it stays 0 and the cap check for those rules falls to PoolTickets::plan.
TicketsEstimate estimateTickets(const StrategyResult& strategy,
                                const StrategyMoneySettings& settings) {
    TicketsEstimate estimate;
    estimate.game = strategy.game;
    estimate.exact =
        settings.rule.kind == TicketRuleKind::AllCombinations && settings.rule.filters.empty();
    estimate.cap = settings.rule.maxTickets;
    if (settings.rule.kind == TicketRuleKind::Wheel) {
        estimate.wheel = "旋转矩阵" + guaranteeName(settings.rule.guarantee);
    }
    const Game& game = *strategy.game;
    const TicketRule& rule = settings.rule;
    const bool wheel = rule.kind == TicketRuleKind::Wheel && rule.filters.empty();
    for (const StrategyTarget& target : strategy.targets) {
        const TargetPool pool = targetPool(strategy, target, settings);
        const int v = static_cast<int>(pool.reds.size());
        const std::int64_t blues = binomial(static_cast<int>(pool.blues.size()), game.bluesDrawn);
        TargetTickets tickets{target.issue, binomial(v, game.redsDrawn) * blues};
        // A pool too small for one ticket has tickets 0, so fewestWheelTickets is never asked
        // about it.
        if (wheel && tickets.tickets > 0) {
            tickets.least =
                fewestWheelTickets(v, game.redsDrawn, rule.guarantee.m, rule.guarantee.t) * blues;
        }
        // The exact count is compared when it is known, otherwise the wheel's lower bound. A wheel
        // whose fewest tickets already pass the cap cannot fit, while one under it may still be
        // refused once built.
        if ((estimate.exact ? tickets.tickets : tickets.least) > estimate.cap) {
            estimate.overCap.push_back(tickets);
        }
        estimate.targets.push_back(std::move(tickets));
    }
    return estimate;
}

// Only targets that buy are summarised. least starts from the first such target rather than 0, so
// an initial zero never wins the minimum.
std::string ticketsEstimateText(const TicketsEstimate& estimate) {
    std::int64_t least = 0;
    std::int64_t most = 0;
    std::int64_t sum = 0;
    std::int64_t buying = 0;
    for (const TargetTickets& target : estimate.targets) {
        if (target.tickets == 0) {
            continue;
        }
        least = buying == 0 ? target.tickets : std::min(least, target.tickets);
        most = std::max(most, target.tickets);
        sum += target.tickets;
        ++buying;
    }
    if (buying == 0) {
        return "每期注数：没有一期的号码够买一注";
    }
    // A bound is the count of all combinations: filters and wheels buy fewer.
    return std::string(estimate.exact ? "每期注数"
                                      : "每期注数（按全部组合算，缩水或旋转矩阵会更少）") +
           "：最少 " + groupedInteger(least) + " 注，最多 " + groupedInteger(most) + " 注，平均 " +
           groupedInteger((sum + buying / 2) / buying) + " 注";
}

// Names at most kNamed targets in the estimate's order, newest first, and marks the rest with 等.
// The advice ends with a weaker guarantee when the list is of wheels, or with switching to a wheel
// otherwise.
std::string overCapTargetsText(const TicketsEstimate& estimate) {
    constexpr std::size_t kNamed = 10;
    std::string text = "有 " + integerText(static_cast<std::int64_t>(estimate.overCap.size())) +
                       " 期超过每期上限 " + groupedInteger(estimate.cap) + " 注，没有按钱回测：";
    // One rule serves every target, so the first entry's least decides the wording for the whole
    // list.
    const bool wheels = !estimate.overCap.empty() && estimate.overCap.front().least > 0;
    for (std::size_t i = 0; i < estimate.overCap.size() && i < kNamed; ++i) {
        const TargetTickets& target = estimate.overCap[i];
        text += (i > 0 ? "、" : "") + target.issue;
        if (wheels) {
            text += " 的号码做" + estimate.wheel + "至少要 " + groupedInteger(target.least) + " 注";
        } else {
            text += " 要买 " + groupedInteger(target.tickets) + " 注";
        }
    }
    if (estimate.overCap.size() > kNamed) {
        text += " 等";
    }
    return text + "；可以多杀号码、少配" + std::string(estimate.game->words.blue) + "（" +
           std::string(estimate.game->words.red) + "）、" +
           (wheels ? "改用较弱的保证" : "改用旋转矩阵") + "或提高上限";
}

// The order of work is: check the other colour and 追加; refuse over-cap targets from the estimate;
// for each target, oldest first, plan its tickets, replay them and record them for the band;
// finally run playsBands over every bought play.
Result<StrategyMoney> strategyInMoney(const StrategyResult& strategy, const DrawHistory& history,
                                      const std::map<std::string, DrawPrizes>& prizes,
                                      const StrategyMoneySettings& settings,
                                      const StrategyMoneyOptions& options) {
    const Game& game = history.game();
    if (auto fits = checkOtherColour(game, strategy, settings); !fits) {
        return Error{fits.error()};
    }
    // 追加 is refused for a game whose add-on price is 0.
    if (settings.addOn && game.addOnPrice == 0) {
        return Error{noAddOnText(game)};
    }
    // A target over the cap, a wheel's by the fewest tickets it can have, is refused before any
    // wheel is sought.
    if (const TicketsEstimate estimate = estimateTickets(strategy, settings);
        !estimate.overCap.empty()) {
        return Error{overCapTargetsText(estimate)};
    }
    StrategyMoney result;
    result.game = &game;
    result.rule = settings.rule;
    result.total.addOn = settings.addOn;
    // One PoolTickets serves the whole run, so a wheel built for one pool size serves every later
    // target of that size.
    PoolTickets tickets(settings.rule, game, options.cancel);
    const auto targets = static_cast<long long>(strategy.targets.size());
    // The band of the tickets against random draws comes last: it counts as many steps as the
    // targets (for the largest wheels it takes longer than all of them).
    const long long steps = 2 * targets;
    // Oldest first, so the total's replayed draws run from the oldest to the newest.
    std::vector<TargetMoney> oldestFirst;
    // For the band: every play bought, at its target, and the targets with the draws before them,
    // whose pools are the targets' pools before.
    std::vector<PlayAtDraw> bought;
    std::vector<Draw> paying;
    std::vector<std::string> upTo;
    std::vector<std::int64_t> wonAt;
    // The strategy's targets are newest first, so reverse iteration walks them oldest first.
    for (auto target = strategy.targets.rbegin(); target != strategy.targets.rend(); ++target) {
        if (options.cancel != nullptr && options.cancel->isCancelled()) {
            return Error{analysis_messages::kStopped};
        }
        TargetMoney money;
        money.issue = target->issue;
        const TargetPool pool = targetPool(strategy, *target, settings);
        money.reds = pool.reds;
        money.blues = pool.blues;
        const auto index = history.indexOf(target->issue);
        if (!index) {
            return Error{"开奖记录里没有目标期 " + target->issue};
        }
        if (prizeRuleAt(game, target->issue) == nullptr) {
            return Error{"目标期 " + target->issue + "：" + noPrizeRuleText()};
        }
        // A pool smaller than one ticket leaves the plan empty, so the target counts as buying
        // nothing instead of failing.
        TicketPlan plan;
        if (static_cast<int>(pool.reds.size()) >= game.redsDrawn &&
            static_cast<int>(pool.blues.size()) >= game.bluesDrawn) {
            auto made = tickets.plan(pool, target->issue);
            if (!made) {
                return Error{made.error()};
            }
            plan = std::move(*made);
        }
        // This is also true when the filters drop every ticket of a pool big enough to buy.
        money.boughtNothing = plan.redSets.empty();
        if (!money.boughtNothing) {
            const std::vector<Draw> draws = targetAndBefore(history, *index);
            const std::vector<Play> plays = plan.plays();
            // DrawPayouts receives both draws from targetAndBefore, but the span limits the replay
            // to the first one, the target itself.
            money.money = replayPlays(DrawPayouts(game, prizes, draws), plays,
                                      std::span(draws.data(), 1), settings.addOn);
            addReplay(result.total, money.money);
            // A full combination is one 复式; else each red set with every choice of the blues
            // is one play, its back numbers the blues.
            if (plays.size() == 1) {
                bought.push_back({plays.front(), target->issue, 1});
            }
            for (const NumberSet reds :
                 plays.size() == 1 ? std::vector<NumberSet>{} : plan.redSets) {
                Play play = plays.front();
                play.form = PlayForm::Multiple;
                play.front = {0, reds, game.redsDrawn};
                play.back = {0, setOf(plan.blues), game.bluesDrawn};
                bought.push_back({play, target->issue, 1});
            }
            // Draws shared between targets, where one target is the draw before another, are added
            // twice here and removed after the loop.
            paying.insert(paying.end(), draws.begin(), draws.end());
        }
        upTo.push_back(target->issue);
        // upTo and wonAt grow for every target, buying or not, so they stay aligned with the
        // targets oldest first. wonAt holds the won total up to and including each target.
        wonAt.push_back(result.total.won);
        result.boughtNothing += money.boughtNothing ? 1 : 0;
        oldestFirst.push_back(std::move(money));
        if (options.progress) {
            options.progress(static_cast<long long>(oldestFirst.size()), steps);
        }
    }
    // Reversed back so that result.targets is newest first, like the strategy's targets.
    result.targets.assign(std::make_move_iterator(oldestFirst.rbegin()),
                          std::make_move_iterator(oldestFirst.rend()));
    result.wheels = tickets.wheels();
    result.verdict = moneyVerdict(result.total);
    // Sorted newest issue first by string comparison, so equal issues sit side by side for
    // std::unique to drop.
    std::sort(paying.begin(), paying.end(),
              [](const Draw& a, const Draw& b) { return a.issue > b.issue; });
    paying.erase(std::unique(paying.begin(), paying.end(),
                             [](const Draw& a, const Draw& b) { return a.issue == b.issue; }),
                 paying.end());
    BandWatch watch;
    watch.cancel = options.cancel;
    if (options.progress) {
        // The band's own done/all is scaled into the second half of the steps. Example: 3 of 6
        // with 10 targets reports 10 + 3 × 10 / 6 = 15 of 20. When all is 0, the second half is
        // reported as done.
        watch.progress = [&](long long done, long long all) {
            options.progress(targets + (all > 0 ? done * targets / all : targets), steps);
        };
    }
    result.bands =
        playsBands(DrawPayouts(game, prizes, paying), bought, settings.addOn, upTo, wonAt, watch);
    // A stopped band fails the whole run instead of returning partial bands.
    if (watch.stopped()) {
        return Error{analysis_messages::kStopped};
    }
    // The last band is the whole total's. Its unknownAmounts is replaced by the replay total's.
    if (!result.bands.empty()) {
        result.band = result.bands.back();
        result.band.unknownAmounts = result.total.unknownAmounts;
    }
    if (options.progress) {
        options.progress(steps, steps);
    }
    return result;
}

// Runs the back-test, then the money replay on its result. An error from either is returned
// unchanged.
Result<StrategyWithMoney> runStrategyInMoney(const std::vector<LibraryFormula>& library,
                                             const DrawHistory& history,
                                             const StrategySettings& settings,
                                             const std::map<std::string, DrawPrizes>& prizes,
                                             const StrategyMoneySettings& money,
                                             const StrategyOptions& options) {
    // One count over the formulas judged and then the targets replayed.
    long long formulas = 0;
    // Only library formulas of the settings' kind are counted toward the progress total.
    for (const LibraryFormula& formula : library) {
        formulas += formula.kind == settings.kind ? 1 : 0;
    }
    // The target count is capped at the number of draws in history.
    const long long targets = std::min<long long>(settings.targets, history.size());
    StrategyOptions backtest = options;
    if (options.progress) {
        // The back-test's own total is ignored; its done is reported against formulas + targets.
        backtest.progress = [&](long long done, long long) {
            options.progress(done, formulas + targets);
        };
    }
    auto strategy = runStrategyBacktest(library, history, settings, backtest);
    if (!strategy) {
        return Error{strategy.error()};
    }
    StrategyMoneyOptions replay;
    replay.cancel = options.cancel;
    if (options.progress) {
        replay.progress = [&](long long done, long long all) {
            // Skipped targets are not replayed: the count still ends at its total.
            options.progress(formulas + (all > 0 ? done * targets / all : targets),
                             formulas + targets);
        };
    }
    auto inMoney = strategyInMoney(*strategy, history, prizes, money, replay);
    if (!inMoney) {
        return Error{inMoney.error()};
    }
    return StrategyWithMoney{std::move(*strategy), std::move(*inMoney)};
}

// money.targets is newest first, so walking it backwards builds running sums oldest first. Each
// point copies the sum so far under that target's issue. A target that bought nothing still gets a
// point, adding only what its empty replay holds.
std::vector<MoneyPoint> cumulativeMoney(const StrategyMoney& money) {
    std::vector<MoneyPoint> points;
    points.reserve(money.targets.size());
    MoneyPoint sum;
    for (auto target = money.targets.rbegin(); target != money.targets.rend(); ++target) {
        sum.issue = target->issue;
        sum.cost += target->money.cost;
        sum.won += target->money.won;
        sum.expectedByChance += target->money.expectedByChance;
        points.push_back(sum);
    }
    return points;
}

}  // namespace strikeout
