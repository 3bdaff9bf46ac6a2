// strikeout-cli compute: what formulas call for the draw after an issue, as the result text of
// a computation page ("5,12,33,").

#include <iostream>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "cli/search_criteria_options.h"
#include "core/backtest/backtest_messages.h"
#include "core/formula/formula.h"
#include "core/formula/game_names.h"
#include "core/history/draw_history.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/result_computation.h"

namespace strikeout::cli {
namespace {

constexpr const char* kNoCall = "公式在这一期没有给出号码";

// Why `formula` makes no call on the draw of `issue` (a draw of the history).
std::string whyNoCall(const std::string& formula, const DrawHistory& history,
                      std::string_view issue) {
    if (const Status named = checkGameNames(formula, history.game()); !named) {
        return backtest_messages::kFormulaError + named.error();
    }
    const auto program = compileFormula(formula);
    if (!program) {
        return backtest_messages::kFormulaError + program.error();
    }
    const std::size_t index = history.indexOf(issue).value_or(0);
    if (index >= drawsWithValue(**program, history)) {
        return std::string(backtest_messages::kFormulaError) +
               backtest_messages::kTooFewDrawsForLag;
    }
    // A draw without the drawn order the formula reads: no call, and no error of the formula.
    if (std::string reason = noCallReason(**program, history, index); !reason.empty()) {
        return reason;
    }
    const auto values = evaluateFormula(**program, history, index, 1);
    return backtest_messages::kFormulaError + (values ? std::string(kNoCall) : values.error());
}

struct ComputeOptions {
    std::string page = "red";
    std::string issue;
    std::string mode{kBlueModeTexts[0]};
    FormulaKind kind = FormulaKind::Number;
    std::vector<std::string> formulas;
};

int runCompute(const GlobalOptions& global, const ComputeOptions& options) {
    const Ball ball = options.page == "red" ? Ball::Red : Ball::Blue;
    const FormulaKind kind = options.kind;
    if (!modeFitsKind(ball, options.mode, kind)) {
        return kUsageError;
    }
    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    const auto loaded = loadDrawHistory(db);
    if (!loaded) {
        return userError(loaded.error());
    }
    const DrawHistoryPtr history = *loaded;
    const std::optional<BlueMode> mode = choiceOf(kBlueModeChoices, options.mode);
    if (!modeFitsGame(ball, mode, history->game())) {
        return kUsageError;
    }
    if (!issueFitsGame(history->game(), options.issue)) {
        return kUsageError;
    }
    // An issue with no draw gives nothing at all: the same usage error as search.
    if (!history->indexOf(options.issue)) {
        return issueNotInHistory(options.issue, *history);
    }
    std::string resultText;
    std::size_t rejected = 0;
    for (const std::string& formula : options.formulas) {
        // A formula that gives no call adds nothing, as on the page; here it is named.
        if (const auto token = resultToken(ball, formula, *history, options.issue, mode, kind)) {
            appendToken(resultText, *token);
        } else {
            ++rejected;
            std::cerr << "strikeout-cli: " << formula << '\t'
                      << whyNoCall(formula, *history, options.issue) << '\n';
        }
    }
    std::cout << resultText << '\n';
    return rejected > 0 ? kUserError : kSuccess;
}

}  // namespace

void addComputeCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto compute = std::make_shared<ComputeOptions>();
    CLI::App* command =
        app.add_subcommand("compute",
                           "the calls of formulas for the draw after an issue (exit 1 when a "
                           "formula makes no call: each is named on standard error)");
    command->add_option("--page", compute->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--issue", compute->issue, "the draw the formulas are evaluated on")
        ->required()
        ->check(issueOfSomeGame());
    command->add_option("--mode", compute->mode, "blue call mode: 单码, 单双 or 大小")
        ->check(oneOfTexts(kBlueModeTexts))
        ->capture_default_str();
    addKindOption(command, compute->kind);
    takeFormulaWords(command);
    command->footer(
        "FORMULA...: the formulas, taken as they stand, all of the kind given. A tail kill's "
        "call is written \"尾3\" (every ball ending in 3), a pick's \"胆12\"");
    command->callback([&run, &options, compute, command] {
        compute->formulas = formulaWords(*command, options.afterOptionsEnd);
        run = [&options, compute] { return runCompute(options, *compute); };
    });
}

}  // namespace strikeout::cli
