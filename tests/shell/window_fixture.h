#pragma once
// The whole main window over a database file, as the program builds it, for tests that look at
// every page at once. The job runner is shut down before the window and database go.

#include <QString>
#include <QUrl>

#include "app/shell/database_start.h"
#include "app/shell/main_window.h"
#include "tests/support/recording_message_sink.h"

namespace strikeout::testing {

struct WindowFixture {
    explicit WindowFixture(const QString& path)
        : services{database, jobs, messages, path},
          databaseOpened(openSharedDatabase(services)),
          window(services, [](const QUrl&) {}) {}
    ~WindowFixture() { jobs.shutdown(); }

    Database database;
    JobRunner jobs;
    RecordingMessageSink messages;
    PageServices services;
    Status databaseOpened;
    MainWindow window;
};

}  // namespace strikeout::testing
