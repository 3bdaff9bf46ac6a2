// strikeout-cli verify-all: library verification of every formula of gs, in table order, with
// the statistics written back.

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/analysis/significance_report.h"
#include "core/backtest/backtest.h"
#include "core/db/formula_table.h"
#include "core/formula/draw_history.h"

namespace strikeout::cli {
namespace {

struct VerifyAllCommandOptions {
    bool json = false;
    int threads = 0;
};

int runVerifyAll(const GlobalOptions& global, const VerifyAllCommandOptions& options) {
    Database db;
    if (!openDatabase(global, db)) {
        return kUserError;
    }
    const std::vector<std::string> formulas = formulaTexts(db);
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
    auto results = verifyAll(db, formulas, *history, verify);
    if (!results) {
        return userError(results.error());
    }
    std::cout << significanceReport(formulas, *results, options.json, true);
    const bool anyRejected =
        std::any_of(results->begin(), results->end(), [](const auto& result) { return !result; });
    return anyRejected ? kUserError : kSuccess;
}

}  // namespace

void addVerifyAllCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto verify = std::make_shared<VerifyAllCommandOptions>();
    CLI::App* command =
        app.add_subcommand("verify-all",
                           "verify every stored formula and store its statistics "
                           "(exit 1 when a formula is rejected; the others are stored)");
    command->add_flag("--json", verify->json, "a JSON array, one object per formula");
    command->add_option("--threads", verify->threads, "worker threads (0: one per core)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command->callback([&run, &options, verify] {
        run = [&options, verify] { return runVerifyAll(options, *verify); };
    });
}

}  // namespace strikeout::cli
