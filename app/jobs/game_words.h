#pragma once
// The pages' fixed words in the open game's: a text written with the first game's words (红球,
// 蓝球, and 红 / 蓝 as a side's short name) reads with the game's own (前区, 后区, 前, 后).
// 双色球's texts come back unchanged.

#include <QString>

class QComboBox;

#include "core/common/game_rules.h"

namespace strikeout {

// 红球 → game.words.red, 蓝球 → game.words.blue.
QString gameWords(const QString& firstGameText, const Game& game);
QString gameWords(std::string_view firstGameText, const Game& game);

// Each item of the list in the game's words.
void followGame(QComboBox* box, const Game& game);

// "1-16": every back number of the game.
QString allBlues(const Game& game);

}  // namespace strikeout
