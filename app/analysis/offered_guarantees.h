#pragma once
// The wheels' guarantees the pages offer for a game's tickets, strongest first: 中6保6 … 中1保1
// (大乐透 from 中5保5). Qt-free.

#include <vector>

#include "core/common/game_rules.h"
#include "core/tickets/guarantee.h"

namespace strikeout {

std::vector<Guarantee> offeredGuarantees(const Game& game);

}  // namespace strikeout
