#pragma once
// The search as text for the command line: one line per passing formula, or a JSON object.

#include <optional>
#include <string>
#include <vector>

#include "core/prediction/formula_search.h"

namespace strikeout {

// {"candidates": C, "passed": [{"formula": ..., "accuracy": ..., "longest_wrong": ...,
// "longest_right": ..., "current_wrong": ..., "current_right": ...}, ...], "messages": [...],
// "message": "..."} where messages are those the page would show, in order, and message is the
// last of them; and, when given, "expected_by_chance": how many candidates would pass by chance
// alone.
std::string searchJson(const SearchOutcome& outcome, const std::vector<SearchPass>& passed,
                       std::optional<double> expectedByChance = std::nullopt);

// The six cells of each pass joined by tabs, one line each, then "共:C", "结果:P" and the
// messages the page would show, one line each.
std::string searchLines(const SearchOutcome& outcome, const std::vector<SearchPass>& passed);

}  // namespace strikeout
