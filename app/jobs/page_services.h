#pragma once
// What every page is given by the composition root: the database, the draw history read from
// it, the job runner that alone touches them, and the message boxes.

#include <QString>
#include <memory>

#include "app/jobs/job_runner.h"
#include "app/jobs/message_sink.h"
#include "core/db/database.h"
#include "core/history/draw_history.h"

namespace strikeout {

struct PageServices {
    // Opened before any page is made (still closed when that failed: the user was told once);
    // used only inside jobs afterwards.
    Database& database;
    JobRunner& jobs;
    MessageSink& messages;
    QString databasePath;
    // The draw history of `database`, shared by every page and read again only when the draws
    // change; used only inside jobs (capture the pointer, never the page).
    std::shared_ptr<DrawHistoryCache> history = std::make_shared<DrawHistoryCache>();
    // The game the window shows: the open database's, or the one chosen when none is open. The
    // pages are laid out for it when they are made (the shell makes them again when it changes).
    const Game* game = &kShuangseqiu;
};

}  // namespace strikeout
