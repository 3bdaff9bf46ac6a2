#pragma once
// What a match wins in a draw, what the draw paid for it, and the exact chance of each grade
// for one random ticket. The grade tables themselves are the game's (core/common/game_rules.h);
// the rule in force is the one of the draw's issue. Plain functions; any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/game_rules.h"
#include "core/db/prize_table.h"

namespace strikeout {

// What one draw pays: the rule in force at its issue, its prize data and the pool before it
// (the pool after the draw before it).
struct DrawPayout {
    const PrizeRule* rule = nullptr;         // null: no rule held for the issue
    const DrawPrizes* prizes = nullptr;      // null: the draw has no prize data
    std::optional<std::int64_t> poolBefore;  // 元; unknown when the draw before has no pool
};

// "该期奖级规则未收录": said of a draw whose issue comes before every rule the game holds.
std::string noPrizeRuleText();
// "三至六等奖": the rule's fixed grades, which pay without prize data (the occasional one does
// not).
std::string fixedGradesText(const PrizeRule& rule);
// The name of `grade` in the game's newest rule that has it ("三等奖", "福运奖"); empty for none.
std::string gradeName(const Game& game, int grade);
// "双色球没有追加": said of --add-on on a game without 追加.
std::string noAddOnText(const Game& game);

// Whether the draw paid the rule's occasional grade: its prize data give that grade winners. A
// draw without prize data (null) did not, nor does a rule without such a grade.
bool paysOccasionalGrade(const PrizeRule& rule, const DrawPrizes* prizes);

// The grade that `reds` matched front numbers and `blues` matched back numbers win under the
// rule: 1..rule.grades, or 0 for none. The occasional grade counts only when the draw paid it.
int gradeOfMatch(const PrizeRule& rule, int reds, int blues, bool occasionalPaid);

// The fixed amount of `grade` under the rule with the pool before the draw: the rich amount
// while the pool is at least the rule's rich pool. Nullopt for a floating grade, and for a fixed
// one of a rule with a rich tier when the pool before is unknown.
std::optional<std::int64_t> fixedAmount(const PrizeRule& rule, int grade,
                                        std::optional<std::int64_t> poolBefore);

// What the draw paid each winning ticket of `grade`: the draw's own amount when its data give
// one, else the fixed amount; nullopt for a floating grade whose amount is unknown (nobody won
// it, or no prize data), a fixed one of an unknown tier, and when no rule is held.
std::optional<std::int64_t> gradeAmount(const DrawPayout& payout, int grade);

// What 追加 adds to a winning ticket of `grade`: for grades 1 and 2 the draw's 追加 amount when
// its data give one, else 80 % of the grade's amount (to the whole 元 below); 0 for the other
// grades; nullopt when the grade's amount is unknown.
std::optional<std::int64_t> addOnAmount(const DrawPayout& payout, int grade);

// What a winning ticket of `grade` is paid: gradeAmount, and with `addOn` its addOnAmount more;
// nullopt when either is unknown.
std::optional<std::int64_t> paidAmount(const DrawPayout& payout, int grade, bool addOn);

// How many of all possible tickets of the game (every front combination with every back one)
// win `grade` of the rule against any one draw, counting the occasional grade as paid; and
// their total.
std::int64_t ticketsWinningGrade(const Game& game, const PrizeRule& rule, int grade);
std::int64_t allTickets(const Game& game);
// The chance that one random ticket wins `grade`: ticketsWinningGrade / allTickets.
double gradeChance(const Game& game, const PrizeRule& rule, int grade);

// ---- 双色球, whose one rule holds at every issue ----

bool paysOccasionalGrade(const DrawPrizes* prizes);
int gradeOfMatch(int reds, bool blue, bool occasionalPaid);
// Grades 3..7 pay their fixed amounts without prize data.
std::optional<std::int64_t> gradeAmount(const DrawPrizes* prizes, int grade);
std::int64_t ticketsWinningGrade(int grade);  // of 17,721,088 tickets
std::int64_t allTickets();
double gradeChance(int grade);

}  // namespace strikeout
