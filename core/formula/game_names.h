#pragma once
// A formula reads the numbers of its database's game by that game's names: 双色球's 红1..红6,
// 蓝 and 出1..出6; 大乐透's 前1..前5 (or 红1..红5), 后1 and 后2 (or 蓝1 and 蓝2) and 出1..出5.
// A name of a number the game does not draw (大乐透's 红6, 蓝 alone or 出6; 双色球's 后2) would
// make no call on any draw, so the formula is refused when it is checked against the game.

#include <string_view>
#include <vector>

#include "core/common/game_rules.h"
#include "core/common/result.h"

namespace strikeout {

// Fails, naming the first such name and the game's own, when `formula` (as typed; "%" or
// full-width forms change nothing here) reads a number under a name the game does not have.
// A formula that cannot be read passes: its reading error is for the compiler to give.
Status checkGameNames(std::string_view formula, const Game& game);

// Every draw name a formula of the game reads, each once in the game's own spelling: its front
// numbers, its back numbers, 期号, the front's drawn order, then the names every game shares (日
// … 连号个数). 双色球's are drawColumnNames() in its order; 大乐透's are 前1..前5, 后1, 后2, 期号,
// 出1..出5, 日 ….
std::vector<std::string_view> gameDrawNames(const Game& game);

}  // namespace strikeout
