// The steps of one back-test on one thread over the real history, each timed as the best of
// many rounds (the best round is the one least disturbed by other work on the machine).

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/backtest/backtest.h"
#include "core/calls/call_judge.h"
#include "core/formula/column_kernels.h"
#include "core/formula/fold_columns.h"
#include "core/formula/formula.h"

namespace strikeout {
namespace {

// Best time of `rounds` rounds of `repeat` calls, in microseconds per call.
double bestMicroseconds(int rounds, int repeat, const std::function<void()>& step) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; ++i) {
            step();
        }
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            repeat;
        best = std::min(best, us);
    }
    return best;
}

struct Step {
    const char* name;
    double us;        // best microseconds a call
    bool wholeRange;  // over the whole history: compared per draw
};

void row(const char* name, std::size_t items, double us) {
    std::printf("| step: %s | %zu | %.6f | %.0f | | %.2f us each, one thread |\n", name, items,
                us * 1e-6 * static_cast<double>(items), 1e6 / us, us);
}

// The steps of one back-test of `formula` over the game's real history.
Result<std::vector<Step>> measureSteps(const Game& game, const std::string& formula,
                                       std::size_t& draws) {
    auto csv = bench::gameHistory(game, STRIKEOUT_DATA);
    if (!csv) {
        return Error{csv.error()};
    }
    const DrawHistory history(*csv, game);
    const std::size_t n = history.size();
    draws = n;
    std::mt19937 random(1);
    std::vector<double> values(n);
    std::vector<double> divisors(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = std::uniform_int_distribution<int>(0, 2000)(random);
        divisors[i] = std::uniform_int_distribution<int>(1, 40)(random);
    }
    std::vector<double> out(n);
    std::vector<std::uint8_t> red(n);
    std::vector<std::uint8_t> blue(n);
    std::vector<std::uint64_t> bits((n + 63) / 64 + 1);
    for (auto& word : bits) {
        word = random() | (static_cast<std::uint64_t>(random()) << 32);
    }
    auto program = compileFormula(formula);
    if (!program) {
        return Error{program.error()};
    }
    const int rounds = 30;
    std::vector<Step> steps;
    steps.push_back({"compile a formula",
                     bestMicroseconds(rounds, 2000, [&] { (void)compileFormula(formula); }),
                     false});
    steps.push_back(
        {"evaluate it over the history",
         bestMicroseconds(rounds, 200, [&] { (void)evaluateFormula(**program, history, 0, n); }),
         true});
    steps.push_back(
        {"evaluate it on 8 draws",
         bestMicroseconds(rounds, 2000, [&] { (void)evaluateFormula(**program, history, 100, 8); }),
         false});
    steps.push_back({"compile and evaluate on 8 draws",
                     bestMicroseconds(rounds, 2000,
                                      [&] {
                                          auto compiled = compileFormula(formula);
                                          (void)evaluateFormula(**compiled, history, 100, 8);
                                      }),
                     false});
    steps.push_back(
        {"mod over the history",
         bestMicroseconds(
             rounds, 200,
             [&] { moduloColumn(out.data(), values.data(), divisors.data(), nullptr, n); }),
         true});
    steps.push_back(
        {"+ over the history",
         bestMicroseconds(
             rounds, 200,
             [&] { addColumn(out.data(), values.data(), divisors.data(), nullptr, n); }),
         true});
    steps.push_back(
        {"fold the history's values",
         bestMicroseconds(rounds, 200,
                          [&] { foldCalls(values.data(), n, red.data(), blue.data(), game); }),
         true});
    steps.push_back(
        {"run statistics of the calls",
         bestMicroseconds(rounds, 200, [&] { (void)runStatistics(bits.data(), n - 1, n, false); }),
         true});
    steps.push_back(
        {"back-test the formula",
         bestMicroseconds(rounds, 200, [&] { (void)backtestFormula(formula, history); }), true});
    // Its statistics through the draw before the newest, brought forward over the newest (what
    // add-draw does for every formula): compiled afresh, worked out on two draws.
    auto before = backtestFormula(
        formula, DrawHistory(std::vector<Draw>(csv->begin() + 1, csv->end()), game));
    if (!before) {
        return Error{before.error()};
    }
    steps.push_back({"compile and bring forward over one new draw",
                     bestMicroseconds(rounds, 2000,
                                      [&] {
                                          auto compiled = compileFormula(formula);
                                          (void)bringForward(**compiled, *before, history);
                                      }),
                     false});
    steps.push_back({"bring forward over one new draw from the text (verifyStored)",
                     bestMicroseconds(rounds, 2000,
                                      [&] {
                                          (void)verifyStored(
                                              *before, history,
                                              history.indexOf(before->verifiedThrough));
                                      }),
                     false});
    return steps;
}

// Each step for 双色球, then for 大乐透 (the same formula over its own names) with the ratio of
// the two per draw (per formula for the steps over a fixed number of draws).
int run() {
    std::size_t ssqDraws = 0;
    std::size_t dltDraws = 0;
    const auto ssq =
        measureSteps(kShuangseqiu, "((红1+蓝)*红3 mod (红2\\3+1))+abs(红4-红6)", ssqDraws);
    const auto dlt =
        measureSteps(kDaletou, "((前1+后1)*前3 mod (前2\\3+1))+abs(前4-前5)", dltDraws);
    if (!ssq || !dlt) {
        std::fprintf(stderr, "%s\n", !ssq ? ssq.error().c_str() : dlt.error().c_str());
        return 1;
    }
    for (const Step& step : *ssq) {
        row(step.name, 1, step.us);
    }
    for (std::size_t k = 0; k < dlt->size(); ++k) {
        const Step& mine = (*dlt)[k];
        const Step& first = (*ssq)[k];
        const double ratio = mine.wholeRange ? (mine.us / static_cast<double>(dltDraws)) /
                                                   (first.us / static_cast<double>(ssqDraws))
                                             : mine.us / first.us;
        std::printf(
            "| step, 大乐透: %s | 1 | %.6f | %.0f | | %.2f us each, one thread; 双色球 %.2f us; "
            "%s 大乐透/双色球 %.3f |\n",
            mine.name, mine.us * 1e-6, 1e6 / mine.us, mine.us, first.us,
            mine.wholeRange ? "per draw" : "per formula", ratio);
    }
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    return strikeout::run();
}
