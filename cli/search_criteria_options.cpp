#include "cli/search_criteria_options.h"

#include <iostream>

#include "cli/cli_support.h"
#include "cli/option_checks.h"

namespace strikeout::cli {

// Every text was checked against its list when the options were read, so each has a value.
SearchCriteria SearchCriteriaOptions::criteria() const {
    SearchCriteria criteria =
        criteriaFromTexts(ball(), sign,
                          accuracy.empty() ? std::string(initialAccuracyText(ball())) : accuracy,
                          longestRun, sign1, longestValue)
            .value();
    criteria.forwardMinCalls = forwardMinCalls;
    criteria.forwardSign = choiceOf(kSignChoices, forwardSign).value();
    criteria.forwardAccuracy = forwardAccuracy;
    return criteria;
}

RunKind SearchCriteriaOptions::currentRun() const {
    return choiceOf(kRunKindChoices, runKind).value();
}

std::optional<BlueMode> SearchCriteriaOptions::blueMode() const {
    return ball() == Ball::Blue ? choiceOf(kBlueModeChoices, mode) : std::nullopt;
}

int refuseCriteriaNumbers(const SearchCriteriaOptions& options) {
    SearchCriteria criteria = options.criteria();
    if (candidateFilter(criteria)) {
        return kSuccess;
    }
    criteria.forwardMinCalls.clear();
    criteria.forwardAccuracy.clear();
    if (candidateFilter(criteria)) {
        std::cerr << "strikeout-cli: --forward-accuracy 必须是数\n" << kSeeHelp << '\n';
        return kUsageError;
    }
    std::cerr << "strikeout-cli: --accuracy 和 --longest-value 必须是数\n" << kSeeHelp << '\n';
    return kUsageError;
}

void addSearchCriteriaOptions(CLI::App* command, SearchCriteriaOptions& options) {
    command->add_option("--page", options.page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--sign", options.sign, "accuracy sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--accuracy", options.accuracy,
                        "accuracy threshold (default 81.81 red, 93.75 blue)");
    command->add_option("--run", options.runKind, "连对 or 连错")
        ->check(oneOfTexts(kRunKindTexts))
        ->capture_default_str();
    command->add_option("--count", options.count, "次数: the recent run must be this long")
        ->required()
        ->check(wholeNumberFrom(1));
    command->add_option("--longest", options.longestRun, "最高连对 or 最高连错")
        ->check(oneOfTexts(kLongestRunTexts))
        ->capture_default_str();
    command->add_option("--sign1", options.sign1, "longest-run sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--longest-value", options.longestValue, "longest-run threshold")
        ->capture_default_str();
    command->add_option("--mode", options.mode, "blue call mode: 单码, 单双 or 大小")
        ->check(oneOfTexts(kBlueModeTexts))
        ->capture_default_str();
    command
        ->add_option("--forward-min-calls", options.forwardMinCalls,
                     "only formulas with at least this many calls judged since they were added "
                     "(加入后)")
        ->check(wholeNumberFrom(0));
    command->add_option("--forward-sign", options.forwardSign, "forward accuracy sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--forward-accuracy", options.forwardAccuracy,
                        "exact accuracy of the calls since the formula was added (加入后准确率), "
                        "compared with --forward-sign");
}

}  // namespace strikeout::cli
