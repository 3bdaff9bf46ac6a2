#pragma once
// The search criteria as `search` and `strategy` take them: the red and blue pages' controls as
// options, each checked against the texts the pages offer.

#include <string>

#include <CLI/CLI.hpp>

#include "core/prediction/ball.h"
#include "core/prediction/search_criteria.h"

namespace strikeout::cli {

struct SearchCriteriaOptions {
    std::string page = "red";
    std::string sign = ">";
    std::string accuracy;  // the page's initial text when not given
    std::string runKind = "连对";
    std::string count;
    std::string longestRun = "最高连对";
    std::string sign1 = ">";
    std::string longestValue = "0";
    std::string mode = "单码";

    Ball ball() const { return page == "red" ? Ball::Red : Ball::Blue; }
    SearchCriteria criteria() const;
    // The blue call mode on the blue page, empty on the red one.
    std::string blueMode() const { return ball() == Ball::Blue ? mode : std::string(); }
};

// Adds --page --sign --accuracy --run --count --longest --sign1 --longest-value --mode.
void addSearchCriteriaOptions(CLI::App* command, SearchCriteriaOptions& options);

}  // namespace strikeout::cli
