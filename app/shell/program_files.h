#pragma once
// The desktop program's identity and where it keeps its database.

#include <QString>

namespace strikeout {

// Names the program (strikeout, no organisation) and sets its version, so that its per-user
// data folder (QStandardPaths::AppDataLocation) is $XDG_DATA_HOME/strikeout, the folder the
// command line uses too. Call it right after the QApplication is made.
void nameProgram();

// Database1.db beside the program when it is there (a portable copy), otherwise the one in
// the per-user data folder.
QString databaseFilePath();

}  // namespace strikeout
