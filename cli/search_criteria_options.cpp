#include "cli/search_criteria_options.h"

#include <iostream>
#include <variant>

#include "cli/cli_support.h"
#include "cli/option_checks.h"
#include "core/analysis/chance_model.h"

namespace strikeout::cli {

bool modeFitsKind(Ball ball, const std::string& mode, FormulaKind kind) {
    if (ball == Ball::Red ||
        kindFitsMode(CallRule::blue(choiceOf(kBlueModeChoices, mode).value(), kind))) {
        return true;
    }
    std::cerr << "strikeout-cli: " << kindNeedsNumbers(kind) << '\n' << kSeeHelp << '\n';
    return false;
}

bool modeFitsGame(Ball ball, std::optional<BlueMode> mode, const Game& game) {
    if (ball == Ball::Red || !mode || *mode == BlueMode::SingleNumber || judgesBlueClass(game)) {
        return true;
    }
    std::cerr << "strikeout-cli: " << kClassNeedsOneBack << '\n' << kSeeHelp << '\n';
    return false;
}

std::optional<CandidateFilter> SearchCriteriaOptions::filter(const Game& game) const {
    if (!modeFitsKind(ball(), mode, kind)) {
        return std::nullopt;
    }
    CriteriaTexts texts;
    texts.kind = kindName(kind);
    texts.accuracySign = accuracySign;
    const std::string chance = chanceAccuracyText(game, ball(), FormulaKind::Number);
    texts.accuracy = accuracy.empty() ? std::string_view(chance) : std::string_view(accuracy);
    texts.longestRun = longestRun;
    texts.longestSign = longestSign;
    texts.longest = longest;
    texts.forwardMinCalls = forwardMinCalls;
    texts.forwardSign = forwardSign;
    texts.forwardAccuracy = forwardAccuracy;
    auto read = readCriteria(texts);
    if (const auto* fault = std::get_if<CriteriaFault>(&read)) {
        std::cerr << "strikeout-cli: ";
        switch (fault->field) {
            case CriteriaField::List:  // the options were checked against their lists
                std::cerr << fault->message;
                break;
            case CriteriaField::Accuracy:
            case CriteriaField::Longest:
                std::cerr << "--accuracy 和 --longest-value 必须是数";
                break;
            case CriteriaField::ForwardMinCalls:
            case CriteriaField::ForwardAccuracy:
                std::cerr << "--forward-accuracy 必须是数";
                break;
        }
        std::cerr << '\n' << kSeeHelp << '\n';
        return std::nullopt;
    }
    return std::get<CandidateFilter>(read);
}

RunKind SearchCriteriaOptions::currentRun() const {
    return choiceOf(kRunKindChoices, runKind).value();
}

std::optional<BlueMode> SearchCriteriaOptions::blueMode() const {
    return ball() == Ball::Blue ? choiceOf(kBlueModeChoices, mode) : std::nullopt;
}

void addSearchCriteriaOptions(CLI::App* command, SearchCriteriaOptions& options) {
    command->add_option("--page", options.page, "red or blue")
        ->check(CLI::IsMember({"red", "blue"}))
        ->capture_default_str();
    command->add_option("--sign", options.accuracySign, "accuracy sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--accuracy", options.accuracy,
                        "accuracy threshold (default: the game's chance accuracy, 81.81 red and "
                        "93.75 blue for 双色球, 85.71 and 83.33 for 大乐透)");
    command->add_option("--run", options.runKind, "连对 or 连错")
        ->check(oneOfTexts(kRunKindTexts))
        ->capture_default_str();
    command->add_option("--count", options.count, "次数: the recent run must be this long")
        ->required()
        ->check(wholeNumberFrom(1));
    command->add_option("--longest", options.longestRun, "最高连对 or 最高连错")
        ->check(oneOfTexts(kLongestRunTexts))
        ->capture_default_str();
    command->add_option("--sign1", options.longestSign, "longest-run sign: >, < or =")
        ->check(oneOfTexts(kSignTexts))
        ->capture_default_str();
    command->add_option("--longest-value", options.longest, "longest-run threshold")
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
