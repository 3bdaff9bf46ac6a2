#include "core/analysis/library_chance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/analysis/significance.h"
#include "core/analysis/significance_report.h"
#include "core/backtest/backtest.h"
#include "core/calls/call_rule.h"
#include "core/db/formula_table.h"
#include "core/formula/formula.h"

namespace strikeout {
namespace {

// The chance of exactly k right calls of n.
double binomialMass(long long n, long long k, double p) {
    const auto nd = static_cast<double>(n);
    const auto kd = static_cast<double>(k);
    return std::exp(std::lgamma(nd + 1) - std::lgamma(kd + 1) - std::lgamma(nd - kd + 1) +
                    kd * std::log(p) + (nd - kd) * std::log1p(-p));
}

// A judged call: the draw it is judged against (newest first) and whether it was wrong.
struct JudgedAgainst {
    std::size_t draw;
    bool wrong;
};

std::vector<AccuracyPoint> movingAccuracy(const std::vector<JudgedAgainst>& oldestFirst,
                                          const DrawHistory& history, int window) {
    std::vector<AccuracyPoint> points;
    const std::size_t m = oldestFirst.size();
    const auto w = static_cast<std::size_t>(std::max(1, window));
    if (m < w) {
        return points;
    }
    int wrong = 0;
    for (std::size_t i = 0; i < m; ++i) {
        wrong += oldestFirst[i].wrong ? 1 : 0;
        if (i >= w) {
            wrong -= oldestFirst[i - w].wrong ? 1 : 0;
        }
        if (i + 1 >= w) {
            points.push_back({history.issue(oldestFirst[i].draw),
                              100.0 * static_cast<double>(static_cast<int>(w) - wrong) /
                                  static_cast<double>(w)});
        }
    }
    return points;
}

}  // namespace

Result<LibraryChance> libraryAgainstChance(const std::vector<std::string>& formulas,
                                           const DrawHistory& history, Ball ball, int bins,
                                           const ProgressFn& progress, const CancelFlag* cancel) {
    if (history.size() < 2) {
        return Error{analysis_messages::kTooFewDraws};
    }
    LibraryChance chance;
    chance.ball = ball;
    chance.calls = static_cast<long long>(history.size()) - 1;
    const double p0 = chanceOfRight(history.game(), ball);
    chance.chance = p0 * 100;
    std::vector<double> accuracies;
    std::vector<double> pValues;
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        if (cancel != nullptr && cancel->isCancelled()) {
            return Error{analysis_messages::kStopped};
        }
        const auto result = backtestFormula(formulas[i], history);
        if (progress && (i % 256 == 255 || i + 1 == formulas.size())) {
            progress(static_cast<long long>(i + 1), static_cast<long long>(formulas.size()));
        }
        if (!result) {
            ++chance.rejected;
            continue;
        }
        // The exact share of right calls, not the stored accuracy (whole for blue).
        const CallCounts& calls = ball == Ball::Red ? result->redCalls : result->blueCalls;
        accuracies.push_back(exactAccuracy(calls));
        pValues.push_back(binomialUpperTail(calls.judged, calls.right, p0));
    }
    chance.formulas = static_cast<long long>(accuracies.size());
    for (const double q : benjaminiHochberg(pValues)) {
        chance.significant += q < 0.05 ? 1 : 0;
    }

    // The accuracy that k right calls give, and its chance, for every k that matters.
    std::vector<std::pair<double, double>> chanceAccuracy;
    for (long long right = 0; right <= chance.calls; ++right) {
        const double mass = binomialMass(chance.calls, right, p0);
        if (mass > 1e-15) {
            chanceAccuracy.emplace_back(
                exactAccuracy({static_cast<int>(chance.calls), static_cast<int>(right)}), mass);
        }
    }
    // The span: every formula of the library and the accuracies chance gives more than a
    // trace of a formula (the rest falls into the outermost bins).
    double low = 100;
    double high = 0;
    for (const auto& [accuracy, mass] : chanceAccuracy) {
        if (mass * static_cast<double>(std::max<long long>(chance.formulas, 1)) > 0.05) {
            low = std::min(low, accuracy);
            high = std::max(high, accuracy);
        }
    }
    for (const double accuracy : accuracies) {
        low = std::min(low, accuracy);
        high = std::max(high, accuracy);
    }
    bins = std::max(1, bins);
    if (high <= low) {
        high = low + 1;
    }
    const double width = (high - low) / bins;
    auto binOf = [&](double accuracy) {
        return std::clamp(static_cast<int>((accuracy - low) / width), 0, bins - 1);
    };
    chance.bins.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b) {
        chance.bins[static_cast<std::size_t>(b)].low = low + b * width;
        chance.bins[static_cast<std::size_t>(b)].high = low + (b + 1) * width;
    }
    for (const double accuracy : accuracies) {
        ++chance.bins[static_cast<std::size_t>(binOf(accuracy))].count;
    }
    for (const auto& [accuracy, mass] : chanceAccuracy) {
        chance.bins[static_cast<std::size_t>(binOf(accuracy))].expected +=
            mass * static_cast<double>(chance.formulas);
    }
    return chance;
}

Result<LibraryChance> storedLibraryAgainstChance(Database& db, const DrawHistory& history,
                                                 Ball ball, int bins, const ProgressFn& progress,
                                                 const CancelFlag* cancel) {
    auto formulas = formulasByOrigin(db);
    if (!formulas) {
        return Error{formulas.error()};
    }
    // The chance histogram is that of number kills: tail kills and picks are left out.
    std::vector<std::string> numberKills;
    long long otherKinds = 0;
    for (const LibraryFormula& formula : formulas->chosen) {
        if (formula.kind == FormulaKind::Number) {
            numberKills.push_back(formula.text);
        } else {
            ++otherKinds;
        }
    }
    auto chance = libraryAgainstChance(numberKills, history, ball, bins, progress, cancel);
    if (chance) {
        chance->minedLeftOut = static_cast<long long>(formulas->mined.size());
        chance->otherKindsLeftOut = otherKinds;
    }
    return chance;
}

std::string minedLeftOutText(const LibraryChance& chance) {
    std::string text;
    char buffer[256];
    if (chance.minedLeftOut > 0) {
        std::snprintf(buffer, sizeof buffer, analysis_messages::kMinedLeftOut, chance.minedLeftOut);
        text = buffer;
    }
    if (chance.otherKindsLeftOut > 0) {
        std::snprintf(buffer, sizeof buffer, analysis_messages::kOtherKindsLeftOut,
                      chance.otherKindsLeftOut);
        text += text.empty() ? "" : "\n";
        text += buffer;
    }
    return text;
}

Result<FormulaOverTime> formulaOverTime(const std::string& formula, const DrawHistory& history,
                                        int window, FormulaKind kind) {
    const auto result = backtestFormula(formula, history, {}, kind);
    if (!result) {
        return Error{result.error()};
    }
    const auto program = compileFormula(result->formula);
    if (!program) {
        return Error{program.error()};
    }
    // A formula that reads earlier draws makes no call on the oldest of them.
    const std::size_t withValue = drawsWithValue(**program, history);
    const auto values = evaluateFormula(**program, history, 0, withValue);
    if (!values) {
        return Error{values.error()};
    }
    // Calls judged oldest first: the call made from draw j, against draw j - 1; a draw without
    // the drawn order the formula reads makes none.
    const std::vector<std::uint8_t> noCall = noCallDraws(**program, history, 0, withValue);
    std::vector<JudgedAgainst> redWrong;
    std::vector<JudgedAgainst> blueWrong;
    const CallRule red = CallRule::red(kind).of(history.game());
    const CallRule blue = CallRule::blue(BlueMode::SingleNumber, kind).of(history.game());
    for (std::size_t j = withValue; j-- > 1;) {
        if (!noCall.empty() && noCall[j] != 0) {
            continue;
        }
        redWrong.push_back({j - 1, valueCallIsWrong(red, (*values)[j], history, j)});
        blueWrong.push_back({j - 1, valueCallIsWrong(blue, (*values)[j], history, j)});
    }
    FormulaOverTime over;
    over.formula = result->formula;
    over.red = movingAccuracy(redWrong, history, window);
    over.blue = movingAccuracy(blueWrong, history, window);
    over.pValues = significanceStatus(*result);
    RunTailTable tails;
    const FormulaSignificance significance = significanceOf(*result, tails);
    over.redChance = significance.red.chance;
    over.blueChance = significance.blue.chance;
    return over;
}

NumberFrequency numberFrequency(const DrawHistory& history, int last) {
    NumberFrequency frequency;
    const auto size = static_cast<int>(history.size());
    frequency.draws = last <= 0 || last > size ? size : last;
    const Game& game = history.game();
    frequency.red.assign(static_cast<std::size_t>(game.reds), 0);
    frequency.blue.assign(static_cast<std::size_t>(game.blues), 0);
    for (int i = 0; i < frequency.draws; ++i) {
        const auto draw = static_cast<std::size_t>(i);
        for (int k = 0; k < game.redsDrawn; ++k) {
            const int red = history.ballBytes(k)[draw];
            if (game.isRed(red)) {
                ++frequency.red[static_cast<std::size_t>(red - 1)];
            }
        }
        for (int k = 0; k < game.bluesDrawn; ++k) {
            const int blue =
                k == 0 ? history.blue(draw) : history.ballBytes(kFirstBackBall + k)[draw];
            if (game.isBlue(blue)) {
                ++frequency.blue[static_cast<std::size_t>(blue - 1)];
            }
        }
    }
    frequency.expectedRed = frequency.draws * static_cast<double>(game.redsDrawn) / game.reds;
    frequency.expectedBlue = frequency.draws * static_cast<double>(game.bluesDrawn) / game.blues;
    return frequency;
}

}  // namespace strikeout
