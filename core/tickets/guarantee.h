#pragma once
// A wheel's guarantee 中m保t: whenever m of the drawn reds are among the pool's numbers, some
// ticket holds at least t of those m. t = m asks every m-subset of the pool to lie in a ticket
// (a covering design C(v,k,t), k the reds of a ticket: 6 for 双色球, 5 for 大乐透's front);
// m > t is a lotto design.

#include <string>
#include <string_view>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

struct Guarantee {
    int m = 6;  // drawn reds among the pool's numbers
    int t = 5;  // of them, held by one ticket

    bool isCovering() const { return m == t; }
    bool operator==(const Guarantee&) const = default;
};

// "M:T" with 1 <= T <= M <= the reds of the game's ticket (6, or 5 for 大乐透), full-width forms
// read as plain ones ("６：５"). Fails saying what is allowed.
Result<Guarantee> parseGuarantee(std::string_view text, const Game& game = kShuangseqiu);
// "6:5", as parseGuarantee reads it.
std::string guaranteeText(Guarantee guarantee);
// "中6保5"
std::string guaranteeName(Guarantee guarantee);

}  // namespace strikeout
