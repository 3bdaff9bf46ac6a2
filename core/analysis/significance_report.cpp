#include "core/analysis/significance_report.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "core/analysis/analysis_messages.h"
#include "core/analysis/chance_model.h"
#include "core/backtest/backtest_report.h"
#include "core/common/number_text.h"

namespace strikeout {
namespace {

// The JSON fields of one colour. A library shares the number of calls and has few distinct
// counts of right calls and run lengths, so each piece of text is worked out once: prime()
// works out what a formula needs, then text() only reads, from any number of threads.
class ColourFields {
public:
    explicit ColourFields(double p0) : p0_(p0) {}

    // The p-value of `right` of `calls`.
    double pValue(long long calls, long long right) {
        const long long k = key(calls, right);
        auto found = pValues_.find(k);
        if (found == pValues_.end()) {
            const double p = binomialUpperTail(calls, right, p0_);
            found = pValues_
                        .emplace(k, std::make_pair(p, ", \"calls\": " + integerText(calls) +
                                                          ", \"right\": " + integerText(right) +
                                                          ", \"chance\": " + realText(p0_ * 100) +
                                                          ", \"p_value\": " + realText(p)))
                        .first;
        }
        return found->second.first;
    }

    // Equal p-values have equal q-values, so the q-value's text is kept by the counts too.
    void prime(long long calls, long long right, int longestRight, int longestWrong,
               std::optional<double> q) {
        pValue(calls, right);
        runPiece(rightRuns_, calls, longestRight, p0_, "longest_right_p");
        runPiece(wrongRuns_, calls, longestWrong, 1 - p0_, "longest_wrong_p");
        if (q && qValues_.find(key(calls, right)) == qValues_.end()) {
            qValues_.emplace(key(calls, right), ", \"q_value\": " + realText(*q));
        }
    }

    std::string text(long long calls, long long right, int longestRight, int longestWrong,
                     bool withQ) const {
        std::string fields = pValues_.at(key(calls, right)).second;
        fields += rightRuns_.at(key(calls, longestRight));
        fields += wrongRuns_.at(key(calls, longestWrong));
        if (withQ) {
            fields += qValues_.at(key(calls, right));
        }
        return fields;
    }

private:
    using Texts = std::unordered_map<long long, std::string>;

    static long long key(long long calls, long long value) { return calls * 10000000 + value; }

    static void runPiece(Texts& texts, long long calls, int length, double p, const char* name) {
        const long long k = key(calls, length);
        if (texts.find(k) == texts.end()) {
            texts.emplace(k, std::string(", \"") + name +
                                 "\": " + realText(longestRunTail(calls, length, p)));
        }
    }

    double p0_;
    std::unordered_map<long long, std::pair<double, std::string>> pValues_;
    Texts rightRuns_;
    Texts wrongRuns_;
    Texts qValues_;
};

// Runs work(begin, end) over [0, count) on this thread and, for a long list, one more.
void inTwoHalves(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    const std::size_t middle = count / 2;
    if (count < 2048 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    std::optional<std::jthread> helper;
    try {
        helper.emplace(work, middle, count);
    } catch (const std::system_error&) {
        work(middle, count);
    }
    work(0, middle);
}

std::string percentText(double percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    return buffer;
}

// Whether so many right calls would be rare under chance.
std::string judgement(double p) {
    return p < 0.05 ? analysis_messages::kBetterThanChance : analysis_messages::kLikeChance;
}

}  // namespace

std::string probabilityText(double p) {
    // printf's "p=%.2g", without its cost.
    char buffer[32] = "p=";
    const auto end =
        std::to_chars(buffer + 2, buffer + sizeof buffer, p, std::chars_format::general, 2).ptr;
    return std::string(buffer, end);
}

std::string significanceReport(const std::vector<std::string>& formulas,
                               const std::vector<Result<BacktestResult>>& results, bool json,
                               bool qValues) {
    const std::size_t count = std::min(formulas.size(), results.size());
    ColourFields red(chanceOfRight(Ball::Red));
    ColourFields blue(chanceOfRight(Ball::Blue));
    std::vector<std::size_t> accepted;  // indices of the accepted formulas
    std::vector<double> redP;
    std::vector<double> blueP;
    for (std::size_t i = 0; i < count; ++i) {
        if (results[i]) {
            const BacktestResult& r = *results[i];
            accepted.push_back(i);
            redP.push_back(red.pValue(r.redCalls.judged, r.redCalls.right));
            blueP.push_back(blue.pValue(r.blueCalls.judged, r.blueCalls.right));
        }
    }
    if (!json) {
        std::string out;
        for (std::size_t i = 0, a = 0; i < count; ++i) {
            if (results[i]) {
                out += backtestLine(formulas[i], results[i], " " + probabilityText(redP[a]),
                                    " " + probabilityText(blueP[a])) +
                       "\n";
                ++a;
            } else {
                out += backtestLine(formulas[i], results[i]) + "\n";
            }
        }
        return out;
    }
    std::vector<double> redQ;
    std::vector<double> blueQ;
    if (qValues) {
        redQ = benjaminiHochberg(redP);
        blueQ = benjaminiHochberg(blueP);
    }
    for (std::size_t a = 0; a < accepted.size(); ++a) {
        const BacktestResult& r = *results[accepted[a]];
        red.prime(r.redCalls.judged, r.redCalls.right, r.red.longestRight, r.red.longestWrong,
                  qValues ? std::optional(redQ[a]) : std::nullopt);
        blue.prime(r.blueCalls.judged, r.blueCalls.right, r.blue.longestRight, r.blue.longestWrong,
                   qValues ? std::optional(blueQ[a]) : std::nullopt);
    }
    // Each object is independent of the others now: a long library is written on two threads.
    std::vector<std::string> objects(count);
    inTwoHalves(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (!results[i]) {
                objects[i] = backtestJson(formulas[i], results[i]);
                continue;
            }
            const BacktestResult& r = *results[i];
            objects[i] = backtestJson(formulas[i], results[i],
                                      red.text(r.redCalls.judged, r.redCalls.right,
                                               r.red.longestRight, r.red.longestWrong, qValues),
                                      blue.text(r.blueCalls.judged, r.blueCalls.right,
                                                r.blue.longestRight, r.blue.longestWrong, qValues));
        }
    });
    return backtestJsonArray(objects);
}

std::string significanceLine(std::string_view formula, const Result<BacktestResult>& result) {
    std::string line;
    appendSignificanceLine(line, formula, result);
    return line;
}

void appendSignificanceLine(std::string& out, std::string_view formula,
                            const Result<BacktestResult>& result) {
    if (!result) {
        appendBacktestLine(out, formula, result);
        return;
    }
    // A library shares its number of calls and has few distinct counts of right ones: each
    // thread works out a p-value once.
    thread_local std::unordered_map<long long, double> known;
    const auto pValue = [](long long calls, long long right, Ball ball) {
        const long long key = (calls * 10000000 + right) * 2 + (ball == Ball::Red ? 0 : 1);
        if (known.size() > 100000) {
            known.clear();  // a bound on the memory; a library needs far fewer
        }
        auto [found, added] = known.try_emplace(key, 0.0);
        if (added) {
            found->second = binomialUpperTail(calls, right, chanceOfRight(ball));
        }
        return found->second;
    };
    const double red = pValue(result->redCalls.judged, result->redCalls.right, Ball::Red);
    const double blue = pValue(result->blueCalls.judged, result->blueCalls.right, Ball::Blue);
    std::string redExtra = " ";
    redExtra += probabilityText(red);
    std::string blueExtra = " ";
    blueExtra += probabilityText(blue);
    appendBacktestLine(out, formula, result, redExtra, blueExtra);
}

std::string significanceStatus(const BacktestResult& result) {
    RunTailTable tails;
    const FormulaSignificance s = significanceOf(result, tails);
    return "红球 " + probabilityText(s.red.pValue) + judgement(s.red.pValue) + "，蓝球 " +
           probabilityText(s.blue.pValue) + judgement(s.blue.pValue) +
           analysis_messages::kChanceRight + percentText(s.red.chance) + " / " +
           percentText(s.blue.chance);
}

}  // namespace strikeout
