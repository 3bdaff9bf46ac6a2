#pragma once
// Result tokens: what one formula's value on the chosen draw adds to the result text.

#include <optional>
#include <string>

#include "core/calls/call_rule.h"

namespace strikeout {

// The red call as decimal text: the whole part with the allowance, folded into 1..33.
std::string redToken(double value);

// The blue call by mode: the whole part cut with no allowance, folded into 1..16, then the
// number (单码), 单 or 双 (单双), 大 or 小 (大小); nullopt with no mode.
std::optional<std::string> blueToken(double value, std::optional<BlueMode> mode);

}  // namespace strikeout
