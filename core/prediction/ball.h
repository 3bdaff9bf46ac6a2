#pragma once
// Which computation page a piece of prediction work is for: the red page calls red numbers
// (1..33), the blue page blue numbers (1..16) or blue classes.

namespace strikeout {

enum class Ball { Red, Blue };

}  // namespace strikeout
