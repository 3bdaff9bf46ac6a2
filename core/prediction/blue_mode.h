#pragma once
// The blue page's call modes (组合框_方式): a blue call is judged, and computed, as a single
// number, as odd or even, or as small (1..8) or big (9..16).

#include <array>
#include <optional>
#include <string_view>

namespace strikeout {

enum class BlueMode { SingleNumber, Parity, Size };

// The item texts of 组合框_方式, in list order.
inline constexpr std::array<std::string_view, 3> kBlueModeTexts = {"单码", "单双", "大小"};

// nullopt for any other text (no item selected).
std::optional<BlueMode> blueModeFromText(std::string_view text);

// Whether a blue call is right against the following draw's blue number: 单码 when they differ,
// 单双 when their parity differs, 大小 when one is small and the other big. With no mode every
// call is wrong.
bool blueCallIsRight(std::optional<BlueMode> mode, int call, int followingBlue);

}  // namespace strikeout
