#pragma once
// The blue page's call modes (组合框_方式): a blue call is judged, and computed, as a single
// number, as odd or even, or as small (1..8) or big (9..16). The items' texts are in
// page_choices.h.

#include <optional>

namespace strikeout {

enum class BlueMode { SingleNumber, Parity, Size };

// Whether a blue call is right against the following draw's blue number: 单码 when they differ,
// 单双 when their parity differs, 大小 when one is small and the other big. With no mode every
// call is wrong.
bool blueCallIsRight(std::optional<BlueMode> mode, int call, int followingBlue);

}  // namespace strikeout
