#pragma once
// The search criteria as `search` and `strategy` take them: the red and blue pages' controls as
// options, each checked against the texts the pages offer and turned into its value here.

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "core/calls/call_rule.h"
#include "core/common/formula_kind.h"
#include "core/prediction/page_choices.h"
#include "core/prediction/search_criteria.h"

namespace strikeout::cli {

// Whether a blue mode text (of kBlueModeTexts) can judge formulas of the kind on the page; when
// it cannot (a tail kill of 单双 or 大小), prints kTailNeedsNumbers as a usage error.
bool modeFitsKind(Ball ball, const std::string& mode, FormulaKind kind);
// Whether the game can judge the blue page's mode: a class (单双, 大小) needs a game of one back
// number. When not, says why on standard error (a usage error).
bool modeFitsGame(Ball ball, std::optional<BlueMode> mode, const Game& game);

struct SearchCriteriaOptions {
    // The texts given, each one of the items its list offers (the first by default).
    std::string page = "red";
    std::string accuracySign{kSignTexts[0]};
    std::string accuracy;  // the page's initial text when not given
    std::string runKind{kRunKindTexts[0]};
    std::string count;
    std::string longestRun{kLongestRunTexts[0]};
    std::string longestSign{kSignTexts[0]};
    std::string longest = "0";
    std::string mode{kBlueModeTexts[0]};
    // The forward record's criterion; empty texts ask nothing of it.
    std::string forwardMinCalls;
    std::string forwardSign{kSignTexts[0]};
    std::string forwardAccuracy;
    // The kind of formula searched: --kind where the command adds it (addKindOption).
    FormulaKind kind = FormulaKind::Number;

    Ball ball() const { return page == "red" ? Ball::Red : Ball::Blue; }
    // The criteria read into their filter, the kind searched included; nullopt after printing
    // why they cannot be (a usage error), a kind the blue mode cannot judge among them. Without
    // --accuracy the threshold is the game's chance accuracy of a number kill of the colour.
    std::optional<CandidateFilter> filter(const Game& game = kShuangseqiu) const;
    RunKind currentRun() const;
    // The blue call mode on the blue page, none on the red one.
    std::optional<BlueMode> blueMode() const;
};

// Adds --page --sign --accuracy --run --count --longest --sign1 --longest-value --mode
// --forward-min-calls --forward-sign --forward-accuracy. A command that searches by kind adds
// --kind to options.kind with addKindOption (option_checks.h).
void addSearchCriteriaOptions(CLI::App* command, SearchCriteriaOptions& options);

}  // namespace strikeout::cli
