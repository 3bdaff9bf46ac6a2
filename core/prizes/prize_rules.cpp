#include "core/prizes/prize_rules.h"

namespace strikeout {

bool paysOccasionalGrade(const DrawPrizes* prizes) {
    if (prizes == nullptr) {
        return false;
    }
    const auto& count = prizes->grade(kOccasionalGrade).count;
    return count && *count > 0;
}

int gradeOfMatch(int reds, bool blue, bool occasionalPaid) {
    if (reds < 0 || reds > kGameRules.redsDrawn) {
        return 0;
    }
    const int grade = kGradeByMatch[static_cast<std::size_t>(reds)][blue ? 1 : 0];
    return grade == kOccasionalGrade && !occasionalPaid ? 0 : grade;
}

std::optional<std::int64_t> gradeAmount(const DrawPrizes* prizes, int grade) {
    if (grade < 1 || grade > kPrizeGrades) {
        return std::nullopt;
    }
    if (prizes != nullptr) {
        if (const auto& amount = prizes->grade(grade).amount) {
            return amount;
        }
    }
    const std::int64_t fixed = kFixedPrizeAmounts[static_cast<std::size_t>(grade - 1)];
    if (fixed > 0) {
        return fixed;
    }
    return std::nullopt;
}

std::int64_t ticketsWinningGrade(int grade) {
    // Tickets holding k of the drawn reds: C(drawn, k) C(others, drawn - k) red combinations,
    // each with the one drawn blue or one of the others.
    const Game& game = kGameRules;
    std::int64_t tickets = 0;
    for (int k = 0; k <= game.redsDrawn; ++k) {
        const std::int64_t reds =
            binomial(game.redsDrawn, k) * binomial(game.reds - game.redsDrawn, game.redsDrawn - k);
        if (gradeOfMatch(k, true, true) == grade) {
            tickets += reds * game.bluesDrawn;
        }
        if (gradeOfMatch(k, false, true) == grade) {
            tickets += reds * (game.blues - game.bluesDrawn);
        }
    }
    return grade >= 1 && grade <= kPrizeGrades ? tickets : 0;
}

std::int64_t allTickets() {
    return kGameRules.redCombinations() * kGameRules.blues;
}

double gradeChance(int grade) {
    return static_cast<double>(ticketsWinningGrade(grade)) / static_cast<double>(allTickets());
}

}  // namespace strikeout
