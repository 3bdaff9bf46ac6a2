#pragma once
// Which game the window opens: the one chosen last from the 游戏 menu, kept in the program's
// settings, so the next start opens it again. A fresh start, or a setting that names no game this
// program knows, opens 双色球. UI thread.

#include <QSettings>

#include "core/common/game_rules.h"

namespace strikeout {

const Game& rememberedGame(const QSettings& settings);

// Keeps `game` as the one to open next time (written to the settings' file at once).
void rememberGame(QSettings& settings, const Game& game);

}  // namespace strikeout
