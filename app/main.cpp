// strikeout: the desktop program. Builds the services once and shows the main window.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "app/jobs/dialog_message_sink.h"
#include "app/jobs/job_runner.h"
#include "app/shell/main_window.h"
#include "app/shell/tab_icons.h"
#include "app/shell/ui_setup.h"

namespace {

bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "strikeout: no display found (set DISPLAY, or run it under xvfb-run)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("strikeout"));
    QApplication::setWindowIcon(strikeout::programIcon());
    strikeout::setUpChineseUi(app);

    strikeout::Database database;
    strikeout::JobRunner jobs;
    strikeout::DialogMessageSink messages;
    strikeout::PageServices services{
        database, jobs, messages,
        QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Database1.db"))};

    strikeout::MainWindow window(services, [](const QUrl& url) { QDesktopServices::openUrl(url); });
    messages.setParentWindow(&window);
    int code = QApplication::exec();
    if (jobs.isBusy()) {
        // Closing the window ends the program at once, even in the middle of a search or a
        // verify-all. Every change is committed when it is made; the unfinished job's open
        // transaction is rolled back by SQLite when the file is next opened.
        std::fflush(stdout);
        std::_Exit(code);
    }
    jobs.shutdown();
    return code;
}
