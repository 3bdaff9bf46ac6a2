#pragma once
// The statistics of a result text ("5,12,5,"): how many results, which values occur how
// often, and on the red page the red numbers that no result struck out. Lines end in "\r\n",
// as the text box of the page shows them.

#include <string>
#include <string_view>
#include <vector>

#include "core/calls/call_rule.h"

namespace strikeout {

// The result text split at every ","; a "," at the very end yields no empty result.
std::vector<std::string> splitResults(std::string_view resultText);

// The red or the blue statistics text of a result text.
std::string statisticsText(Ball ball, std::string_view resultText);

}  // namespace strikeout
