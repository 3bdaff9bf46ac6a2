// strikeout-cli verify-all: library verification of every formula of gs, in table order, with
// the statistics written back.

#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/analysis/significance_report.h"
#include "core/backtest/backtest.h"
#include "core/backtest/backtest_messages.h"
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
    const DrawHistoryPtr history = openHistory(global, db);
    if (!history) {
        return kUserError;
    }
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
    if (history->size() == 0) {
        return userError(backtest_messages::kEmptyHistory);
    }
    // Lines are printed as soon as each outcome is written (in the transaction: a failure of
    // the commit undoes them all, and says so). The JSON report waits for the whole library
    // behind a commit: its q-values compare every formula's p-value with all the others, so
    // the objects wait in a spool file meanwhile.
    LibraryJsonSpool spool;
    CancelFlag spoolFailed;
    Status spooled = success();
    std::size_t printed = 0;
    if (options.json) {
        if (spooled = spool.open(); !spooled) {
            return storageError("统计结果没有存入数据库：" + spooled.error());
        }
        verify.cancel = &spoolFailed;
        verify.appendText = [](std::string& texts, const std::string& formula,
                               const Result<BacktestResult>& result) {
            LibraryJsonSpool::appendSpooled(texts, formula, result);
        };
        verify.onResult = [&spool](const std::string&, const Result<BacktestResult>& result) {
            spool.note(result);
        };
        verify.onText = [&](std::string& texts) {
            if (spooled) {
                spooled = spool.write(texts);
            }
            if (!spooled) {
                spoolFailed.request();  // nothing is stored then
            }
        };
    } else {
        verify.appendText = [](std::string& lines, const std::string& formula,
                               const Result<BacktestResult>& result) {
            appendSignificanceLine(lines, formula, result);
            lines += '\n';
        };
        verify.onText = [&printed](std::string& lines) {
            printed += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
            std::cout << lines;
        };
    }
    auto summary = verifyLibrary(db, *history, options.full, verify);
    std::cout << std::flush;
    if (!summary) {
        // The history was read: what failed is storing the statistics (all or none are).
        const std::string why = spooled ? summary.error() : spooled.error();
        return storageError(
            "统计结果没有存入数据库：" + why +
            (printed > 0 ? "；上面列出的 " + std::to_string(printed) + " 条结果都没有存入" : ""));
    }
    if (summary->verified == 0) {
        // Nothing to print: say why, beside the (empty) report.
        std::cerr << (summary->current == 0 ? std::string("公式库中没有公式")
                                            : "公式库中的 " + std::to_string(summary->current) +
                                                  " 个公式都已是最新，没有需要验证的（--full "
                                                  "重新验证全部）")
                  << '\n';
    }
    if (options.json) {
        if (auto reported = spool.report(std::cout); !reported) {
            // The statistics are stored; only the report failed.
            return userError(reported.error());
        }
    }
    return summary->rejected > 0 ? kUserError : kSuccess;
}

}  // namespace

void addVerifyAllCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto verify = std::make_shared<VerifyAllCommandOptions>();
    CLI::App* command =
        app.add_subcommand("verify-all",
                           "verify the stored formulas and store their statistics: those not "
                           "current, or all with --full (exit 1 when a formula is rejected; the "
                           "others are stored; exit 3 when the statistics could not be stored: "
                           "then none is)");
    command->add_flag("--json", verify->json, "a JSON array, one object per formula");
    command->add_flag("--full", verify->full,
                      "verify every formula over the whole history, current or not");
    addThreadsOption(command, verify->threads);
    command->callback([&run, &options, verify] {
        run = [&options, verify] { return runVerifyAll(options, *verify); };
    });
}

}  // namespace strikeout::cli
