// The steps of one back-test on one thread over the real history, each timed as the best of
// many rounds (the best round is the one least disturbed by other work on the machine).

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/backtest/backtest.h"
#include "core/calls/call_judge.h"
#include "core/db/history_csv.h"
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

void row(const char* name, std::size_t items, double us) {
    std::printf("| step: %s | %zu | %.6f | %.0f | | %.2f us each, one thread |\n", name, items,
                us * 1e-6 * static_cast<double>(items), 1e6 / us, us);
}

int run() {
    auto draws = readHistoryCsv(STRIKEOUT_DATA "/ssq_history.csv");
    if (!draws) {
        std::fprintf(stderr, "%s\n", draws.error().c_str());
        return 1;
    }
    const DrawHistory history(*draws);
    const std::size_t n = history.size();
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
    const std::string formula = "((红1+蓝)*红3 mod (红2\\3+1))+abs(红4-红6)";
    auto program = compileFormula(formula);
    if (!program) {
        return 1;
    }
    const int rounds = 30;
    row("compile a formula", 1,
        bestMicroseconds(rounds, 2000, [&] { (void)compileFormula(formula); }));
    row("evaluate it over the history", 1,
        bestMicroseconds(rounds, 200, [&] { (void)evaluateFormula(**program, history, 0, n); }));
    row("evaluate it on 8 draws", 1,
        bestMicroseconds(rounds, 2000, [&] { (void)evaluateFormula(**program, history, 100, 8); }));
    row("compile and evaluate on 8 draws", 1, bestMicroseconds(rounds, 2000, [&] {
            auto compiled = compileFormula(formula);
            (void)evaluateFormula(**compiled, history, 100, 8);
        }));
    row("mod over the history", 1, bestMicroseconds(rounds, 200, [&] {
            moduloColumn(out.data(), values.data(), divisors.data(), nullptr, n);
        }));
    row("+ over the history", 1, bestMicroseconds(rounds, 200, [&] {
            addColumn(out.data(), values.data(), divisors.data(), nullptr, n);
        }));
    row("fold the history's values", 1, bestMicroseconds(rounds, 200, [&] {
            foldCalls(values.data(), n, red.data(), blue.data());
        }));
    row("run statistics of the calls", 1,
        bestMicroseconds(rounds, 200, [&] { (void)runStatistics(bits.data(), n - 1, n, false); }));
    row("back-test the formula", 1,
        bestMicroseconds(rounds, 200, [&] { (void)backtestFormula(formula, history); }));
    // Its statistics through the draw before the newest, brought forward over the newest (what
    // add-draw does for every formula): compiled afresh, worked out on two draws.
    auto before =
        backtestFormula(formula, DrawHistory(std::vector<Draw>(draws->begin() + 1, draws->end())));
    if (!before) {
        return 1;
    }
    row("compile and bring forward over one new draw", 1, bestMicroseconds(rounds, 2000, [&] {
            auto compiled = compileFormula(formula);
            (void)bringForward(**compiled, *before, history);
        }));
    row("bring forward over one new draw from the text (verifyStored)", 1,
        bestMicroseconds(rounds, 2000, [&] {
            (void)verifyStored(*before, history, history.indexOf(before->verifiedThrough));
        }));
    return 0;
}

}  // namespace
}  // namespace strikeout

int main() {
    return strikeout::run();
}
