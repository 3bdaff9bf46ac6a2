#pragma once
// What the search list's columns say about themselves: the accuracy column's title in a blue
// class mode, and the header tips of the columns whose meaning differs from the same titles on
// the formula-management page.

#include <optional>
#include <string>
#include <string_view>

#include "core/calls/call_rule.h"
#include "core/db/candidate_filter.h"

namespace strikeout {

// The library stores one blue accuracy, that of single-number calls, and the criterion compares
// it in every mode: in 单双 and 大小 the column is titled for what it holds.
inline constexpr std::string_view kSingleNumberAccuracyTitle = "单码准确率";

// "准确率", or kSingleNumberAccuracyTitle for a blue search judged by class.
std::string_view accuracyColumnTitle(Ball ball, std::optional<BlueMode> mode);

// The accuracy column's header tip for the page's colour and mode.
std::string accuracyColumnTip(Ball ball, std::optional<BlueMode> mode);

// The header tip of 当前连对 (RunKind::Right) or 当前连错: a search counts the run only among
// the calls of its look-back window, at most 次数 + 4 (red) or 次数 + 9 (blue) long, where the
// formula-management page counts it over the whole history.
std::string currentRunColumnTip(Ball ball, RunKind run);

}  // namespace strikeout
