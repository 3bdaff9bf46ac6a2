#pragma once
// The desktop program's identity and where it keeps its database.

#include <QString>

#include "core/common/game_rules.h"

namespace strikeout {

// Names the program (strikeout, no organisation) and sets its version, so that its per-user
// data folder (QStandardPaths::AppDataLocation) is $XDG_DATA_HOME/strikeout, the folder the
// command line uses too. Call it right after the QApplication is made.
void nameProgram();

// The game's default database (双色球 Database1.db, 大乐透 Daletou.db) beside the program when
// it is there (a portable copy), otherwise the one in the per-user data folder.
QString databaseFilePath(const Game& game = kShuangseqiu);

// The program's settings file (the game chosen last): strikeout.ini in the per-user settings
// folder, $XDG_CONFIG_HOME/strikeout.
QString settingsFilePath();

}  // namespace strikeout
