#pragma once
// What every page is given by the composition root: the database, the job runner that alone
// touches it, and the message boxes.

#include <QString>

#include "app/jobs/job_runner.h"
#include "app/jobs/message_sink.h"
#include "core/db/database.h"

namespace strikeout {

struct PageServices {
    Database& database;  // opened by the formula page; used only inside jobs afterwards
    JobRunner& jobs;
    MessageSink& messages;
    QString databasePath;
};

}  // namespace strikeout
