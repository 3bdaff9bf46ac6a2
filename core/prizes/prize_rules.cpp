/*
 * Maps match counts to grades and grades to amounts under a PrizeRule, and counts how many of all
 * tickets win each grade. gradeOfMatch reads the rule's table and drops the occasional grade
 * unless the draw paid it. gradeAmount prefers the draw's own amount over fixedAmount, which picks
 * the rich or plain tier from the pool before the draw. addOnAmount and paidAmount build on
 * gradeAmount. The overloads at the end apply the front rule of kShuangseqiu.
 */
#include "core/prizes/prize_rules.h"

namespace strikeout {
namespace {

// front() needs kShuangseqiu to hold at least one rule; on an empty list its behaviour is
// undefined.
const PrizeRule& firstGameRule() {
    return kShuangseqiu.prizeRules.front();
}

// Grades count from 1, so 0 and anything past rule.grades fail here, which guards every grade - 1
// index below.
bool isGrade(const PrizeRule& rule, int grade) {
    return grade >= 1 && grade <= rule.grades;
}

}  // namespace

std::string noPrizeRuleText() {
    return "该期奖级规则未收录";
}

std::string fixedGradesText(const PrizeRule& rule) {
    // first stays 0 until a fixed grade is found, so 0 means none; the occasional grade is skipped
    // even when it is not floating.
    int first = 0;
    int last = 0;
    for (int g = 1; g <= rule.grades; ++g) {
        if (!rule.floating(g) && g != rule.occasionalGrade) {
            first = first == 0 ? g : first;
            last = g;
        }
    }
    if (first == 0) {
        return {};
    }
    // Each grade's name starts with its numeral: "三等奖" → "三".
    const std::string_view firstName = rule.gradeNames[static_cast<std::size_t>(first - 1)];
    // When a name lacks "等奖", find returns npos and substr keeps the whole name.
    const std::string_view numeral = firstName.substr(0, firstName.find("等奖"));
    return std::string(numeral) + "至" +
           std::string(rule.gradeNames[static_cast<std::size_t>(last - 1)]);
}

std::string gradeName(const Game& game, int grade) {
    // Searches from the back of the list, so a grade found in several rules takes its name from
    // the last rule that has it.
    for (auto rule = game.prizeRules.rbegin(); rule != game.prizeRules.rend(); ++rule) {
        if (isGrade(*rule, grade)) {
            return std::string(rule->gradeNames[static_cast<std::size_t>(grade - 1)]);
        }
    }
    return {};
}

std::string noAddOnText(const Game& game) {
    return std::string(game.name) + "没有追加";
}

bool paysOccasionalGrade(const PrizeRule& rule, const DrawPrizes* prizes) {
    if (prizes == nullptr || rule.occasionalGrade == 0) {
        return false;
    }
    // The count is optional: an unknown count is treated as unpaid, and so is zero.
    const auto& count = prizes->grade(rule.occasionalGrade).count;
    return count && *count > 0;
}

int gradeOfMatch(const PrizeRule& rule, int reds, int blues, bool occasionalPaid) {
    // Out-of-range counts return 0 before they can index past gradeByMatch.
    if (reds < 0 || reds > kMostRedsDrawn || blues < 0 || blues > kMostBluesDrawn) {
        return 0;
    }
    const int grade =
        rule.gradeByMatch[static_cast<std::size_t>(reds)][static_cast<std::size_t>(blues)];
    // A match that lands on the occasional grade wins nothing unless the draw paid it.
    return grade == rule.occasionalGrade && !occasionalPaid ? 0 : grade;
}

std::optional<std::int64_t> fixedAmount(const PrizeRule& rule, int grade,
                                        std::optional<std::int64_t> poolBefore) {
    if (!isGrade(rule, grade) || rule.floating(grade)) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(grade - 1);
    // A richPool of 0 marks a rule without a rich tier, so the pool before is not needed.
    if (rule.richPool == 0) {
        return rule.fixedAmounts[i];
    }
    if (!poolBefore) {
        return std::nullopt;
    }
    // The test is ≥, so a pool exactly equal to richPool already pays the rich amount.
    return *poolBefore >= rule.richPool ? rule.richAmounts[i] : rule.fixedAmounts[i];
}

std::optional<std::int64_t> gradeAmount(const DrawPayout& payout, int grade) {
    if (payout.rule == nullptr || !isGrade(*payout.rule, grade)) {
        return std::nullopt;
    }
    if (payout.prizes != nullptr) {
        // The draw's own amount wins over the rule's; when it is missing, fixedAmount still gives
        // nullopt for a floating grade.
        if (const auto& amount = payout.prizes->grade(grade).amount) {
            return amount;
        }
    }
    return fixedAmount(*payout.rule, grade, payout.poolBefore);
}

std::optional<std::int64_t> addOnAmount(const DrawPayout& payout, int grade) {
    const std::optional<std::int64_t> base = gradeAmount(payout, grade);
    if (!base) {
        return std::nullopt;
    }
    // Checked after base, so an unknown base stays nullopt rather than becoming 0.
    if (grade > 2) {
        return 0;
    }
    if (payout.prizes != nullptr) {
        if (const auto& amount = payout.prizes->addOn[static_cast<std::size_t>(grade - 1)].amount) {
            return amount;
        }
    }
    // Integer division truncates: a base of 5,000,001 adds 4,000,000, since 20,000,004 / 5 is
    // 4,000,000.8.
    return *base * 4 / 5;
}

std::optional<std::int64_t> paidAmount(const DrawPayout& payout, int grade, bool addOn) {
    std::optional<std::int64_t> amount = gradeAmount(payout, grade);
    if (amount && addOn) {
        const auto extra = addOnAmount(payout, grade);
        // An unknown add-on makes the whole amount unknown, rather than paying the base alone.
        amount = extra ? std::optional(*amount + *extra) : std::nullopt;
    }
    return amount;
}

std::int64_t ticketsWinningGrade(const Game& game, const PrizeRule& rule, int grade) {
    if (!isGrade(rule, grade)) {
        return 0;
    }
    // Tickets holding r of the drawn front numbers and b of the drawn back ones:
    // C(drawn, r) C(others, drawn - r) front combinations, each with C(drawn, b) C(others,
    // drawn - b) back combinations.
    std::int64_t tickets = 0;
    for (int r = 0; r <= game.redsDrawn; ++r) {
        const std::int64_t fronts =
            binomial(game.redsDrawn, r) * binomial(game.reds - game.redsDrawn, game.redsDrawn - r);
        for (int b = 0; b <= game.bluesDrawn; ++b) {
            // Passing occasionalPaid as true counts the occasional grade's tickets too, so its
            // chance is not 0.
            if (gradeOfMatch(rule, r, b, true) == grade) {
                tickets += fronts * binomial(game.bluesDrawn, b) *
                           binomial(game.blues - game.bluesDrawn, game.bluesDrawn - b);
            }
        }
    }
    return tickets;
}

std::int64_t allTickets(const Game& game) {
    return game.redCombinations() * game.blueCombinations();
}

double gradeChance(const Game& game, const PrizeRule& rule, int grade) {
    // A grade outside the rule has no winning tickets, so its chance is 0.
    return static_cast<double>(ticketsWinningGrade(game, rule, grade)) /
           static_cast<double>(allTickets(game));
}

bool paysOccasionalGrade(const DrawPrizes* prizes) {
    return paysOccasionalGrade(firstGameRule(), prizes);
}

int gradeOfMatch(int reds, bool blue, bool occasionalPaid) {
    // A bool back match becomes 0 or 1 matched back numbers.
    return gradeOfMatch(firstGameRule(), reds, blue ? 1 : 0, occasionalPaid);
}

std::optional<std::int64_t> gradeAmount(const DrawPrizes* prizes, int grade) {
    // The pool before is left unknown, so fixed amounts come only from rules whose richPool is 0.
    return gradeAmount(DrawPayout{&firstGameRule(), prizes, std::nullopt}, grade);
}

std::int64_t ticketsWinningGrade(int grade) {
    return ticketsWinningGrade(kShuangseqiu, firstGameRule(), grade);
}

std::int64_t allTickets() {
    return allTickets(kShuangseqiu);
}

double gradeChance(int grade) {
    return gradeChance(kShuangseqiu, firstGameRule(), grade);
}

}  // namespace strikeout
