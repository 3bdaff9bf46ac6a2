#pragma once
// The database every page shares, at start. The composition root opens it before it makes any
// page, so the pages only ever see an open database or, after a failure the user was told about
// once, a closed one. On a first start (no file yet, the bundled files found) the user is
// offered a new database made from the bundled history and starter formulas.

#include <QObject>
#include <QString>
#include <functional>

#include "app/jobs/page_services.h"
#include "core/common/result.h"

namespace strikeout {

// Where the game's bundled history and starter formulas are looked for: $STRIKEOUT_DATA_DIR,
// then where the program's bundled files live, then the source tree's data/. Empty when none
// holds both files.
QString starterFolder(const Game& game = kShuangseqiu);

// Opens services.database at services.databasePath and sets services.game to the file's game
// (left as it is when the open fails). UI thread, while no job runs.
Status openSharedDatabase(PageServices& services);

// After a failed open, tells the user once: the offer of a new database when there is no file
// yet and the bundled files of services.game are found, otherwise "数据库错误：<why>". When the
// offer is taken, that game's database is made and opened on the job thread, and `made` runs on
// the UI thread while `receiver` lives.
void reportUnopenedDatabase(PageServices& services, const Status& opened, QObject* receiver,
                            std::function<void()> made);

}  // namespace strikeout
