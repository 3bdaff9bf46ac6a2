#pragma once
// Result tokens: what one formula's value on the chosen draw adds to the result text.

#include <optional>
#include <string>

#include "core/calls/call_rule.h"
#include "core/common/formula_kind.h"

namespace strikeout {

// The red call as text, by the formula's kind: the whole part with the allowance folded into
// 1..33 (the game's front numbers) ("5"); a tail kill's tail digit after "尾" ("尾3"); a pick's
// number after "胆" ("胆12").
std::string redToken(double value, FormulaKind kind = FormulaKind::Number,
                     const Game& game = kShuangseqiu);

// The blue call by mode and kind: the whole part cut with no allowance, folded into 1..16 (the
// game's back numbers), then the number (单码), 单 or 双 (单双), 大 or 小 (大小: none for a game of
// two back numbers); a pick's after "胆" ("胆12", "胆单"); a
// tail kill's tail digit (with the allowance) after "尾". Nullopt with no mode, and for a tail
// kill of 单双 or 大小, which have no tails.
std::optional<std::string> blueToken(double value, std::optional<BlueMode> mode,
                                     FormulaKind kind = FormulaKind::Number,
                                     const Game& game = kShuangseqiu);

}  // namespace strikeout
