// strikeout-cli compute: what formulas call for the draw after an issue, as the result text of
// a computation page ("5,12,33,").

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/option_checks.h"
#include "core/history/draw_history.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/result_computation.h"

namespace strikeout::cli {
namespace {

struct ComputeOptions {
    std::string page = "red";
    std::string issue;
    std::string mode{kBlueModeTexts[0]};
    std::vector<std::string> formulas;
};

int runCompute(const GlobalOptions& global, const ComputeOptions& options) {
    Database db;
    if (!openDatabase(global, db, Access::ReadOnly)) {
        return kUserError;
    }
    const Ball ball = options.page == "red" ? Ball::Red : Ball::Blue;
    const DrawHistoryPtr history = loadDrawHistory(db);
    std::string resultText;
    for (const std::string& formula : options.formulas) {
        // A formula the engine rejects, or an issue with no draw, adds nothing, as on the page.
        if (const auto token = resultToken(ball, formula, *history, options.issue,
                                           choiceOf(kBlueModeChoices, options.mode))) {
            appendToken(resultText, *token);
        }
    }
    std::cout << resultText << '\n';
    return kSuccess;
}

}  // namespace

void addComputeCommand(CLI::App& app, const GlobalOptions& options, Runner& run) {
    auto compute = std::make_shared<ComputeOptions>();
    CLI::App* command =
        app.add_subcommand("compute", "the calls of formulas for the draw after an issue");
    command->add_option("--page", compute->page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--issue", compute->issue, "the draw the formulas are evaluated on")
        ->required()
        ->check(issueNumber());
    command->add_option("--mode", compute->mode, "blue call mode: 单码, 单双 or 大小")
        ->check(oneOfTexts(kBlueModeTexts))
        ->capture_default_str();
    takeFormulaWords(command);
    command->footer("FORMULA...: the formulas, taken as they stand");
    command->callback([&run, &options, compute, command] {
        compute->formulas = formulaWords(*command);
        run = [&options, compute] { return runCompute(options, *compute); };
    });
}

}  // namespace strikeout::cli
