// strikeout-cli verify-all: library verification of every formula of gs, in table order, with
// the statistics written back.

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/analysis/significance_report.h"
#include "core/backtest/backtest.h"
#include "core/backtest/backtest_report.h"
#include "core/history/draw_history.h"

namespace strikeout::cli {
namespace {

struct VerifyAllCommandOptions {
    bool json = false;
    bool full = false;
    int threads = 0;
};

int runVerifyAll(const GlobalOptions& global, const VerifyAllCommandOptions& options) {
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    const DrawHistoryPtr history = loadDrawHistory(db);
    VerifyAllOptions verify;
    verify.threads = options.threads;
    if (stderrIsTerminal()) {
        verify.progress = [](long long done, long long total) {
            if (done == total || done % 1000 == 0) {
                std::cerr << '\r' << done << '/' << total << (done == total ? "\n" : "")
                          << std::flush;
            }
        };
    }
    // Lines are printed as soon as each outcome is written; the workers write them. The JSON
    // report waits for the whole library: its q-values compare every formula's p-value with
    // all the others.
    std::string out;
    std::vector<std::string> jsonFormulas;
    std::vector<Result<BacktestResult>> jsonResults;
    if (options.json) {
        verify.onResult = [&](const std::string& formula, const Result<BacktestResult>& result) {
            jsonFormulas.push_back(formula);
            jsonResults.push_back(result);
        };
    } else {
        verify.appendText = [](std::string& lines, const std::string& formula,
                               const Result<BacktestResult>& result) {
            appendSignificanceLine(lines, formula, result);
            lines += '\n';
        };
        verify.onText = [](std::string& lines) { std::cout << lines; };
    }
    auto summary = verifyLibrary(db, *history, options.full, verify);
    if (!summary) {
        std::cout << std::flush;
        return userError(summary.error());
    }
    if (options.json) {
        out = significanceReport(jsonFormulas, jsonResults, true, true);
    }
    std::cout << out << std::flush;
    return summary->rejected > 0 ? kUserError : kSuccess;
}

}  // namespace

void addVerifyAllCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto verify = std::make_shared<VerifyAllCommandOptions>();
    CLI::App* command =
        app.add_subcommand("verify-all",
                           "verify the stored formulas and store their statistics: those not "
                           "current, or all with --full (exit 1 when a formula is rejected; the "
                           "others are stored)");
    command->add_flag("--json", verify->json, "a JSON array, one object per formula");
    command->add_flag("--full", verify->full,
                      "verify every formula over the whole history, current or not");
    command->add_option("--threads", verify->threads, "worker threads (0: one per core)")
        ->check(wholeNumberFrom(0, 1024))
        ->capture_default_str();
    command->callback([&run, &options, verify] {
        run = [&options, verify] { return runVerifyAll(options, *verify); };
    });
}

}  // namespace strikeout::cli
